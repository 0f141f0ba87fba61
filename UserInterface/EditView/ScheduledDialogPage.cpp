/*
 * Builds a small dialog with a heading, a time field and two buttons. The buttons only set the
 * dialog's result; nothing is scheduled here, and the caller reads the time after the dialog is
 * accepted.
 */
#include "UserInterface/EditView/ScheduledDialogPage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "UserInterface/Widget/Theme.h"

namespace lirane::ui {

// An empty title falls back to the default heading, which serves as both window title and bold
// label. The field starts at the time the dialog was created and does not follow the clock.
ScheduledDialogPage::ScheduledDialogPage(QWidget* parent, const QString& title)
    : QDialog(parent), time_edit_(new QTimeEdit(QTime::currentTime(), this)) {
    const QString heading = title.isEmpty() ? tr_ui("定时开始任务") : title;
    setWindowTitle(heading);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);

    auto* title_label = new QLabel(heading, this);
    title_label->setObjectName("dialogHeading");
    QFont bold = title_label->font();
    bold.setBold(true);
    title_label->setFont(bold);
    layout->addWidget(title_label);
    layout->addWidget(new QLabel(tr_ui("请设置开始任务的时间"), this));
    time_edit_->setDisplayFormat("HH:mm:ss");
    layout->addWidget(time_edit_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(tr_ui("确定"), this);
    ok->setProperty("primary", true);
    ok->setDefault(true);
    auto* cancel = new QPushButton(tr_ui("取消"), this);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Returns whatever the field shows, even after a cancel, so check the dialog's result first. The
// value has no date: whether an hour already past means tomorrow is for the caller to decide.
QTime ScheduledDialogPage::get_scheduled_time() const {
    return time_edit_->time();
}

} // namespace lirane::ui
