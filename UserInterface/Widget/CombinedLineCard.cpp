/*
 * Lays out two captioned figures with a thin line between them in the body of a monitor card. The
 * constructor creates the labels and metric widgets, and make_block() puts each pair into a column
 * of its own. Afterwards the setters write straight to those same widgets, so an update never
 * rebuilds the layout.
 */
#include "UserInterface/Widget/CombinedLineCard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "UserInterface/Widget/MetricValue.h"

namespace lirane::ui {

CombinedLineCard::CombinedLineCard(const QString& title, const QIcon& icon,
                                   const QString& left_title, const QString& right_title,
                                   const QString& left_value, const QString& right_value,
                                   const QString& left_unit, const QString& right_unit,
                                   QWidget* parent, Clicked clicked)
    : MonitorCard(title, icon, parent, std::move(clicked)),
      left_title_(new QLabel(left_title, this)), right_title_(new QLabel(right_title, this)),
      left_(new MetricValue(left_value, left_unit, this)),
      right_(new MetricValue(right_value, right_unit, this)) {
    auto* line = new QFrame(this);
    line->setObjectName("metricSeparator");
    // A fixed size keeps the line short; without it the row could stretch it to the full height of
    // the blocks.
    line->setFixedSize(1, 35);

    auto* row = new QHBoxLayout;
    row->setSpacing(15);
    // Equal stretches at both ends keep the pair together in the middle, however wide the card is.
    row->addStretch(1);
    row->addWidget(make_block(left_title_, left_));
    row->addWidget(line, 0, Qt::AlignVCenter);
    row->addWidget(make_block(right_title_, right_));
    row->addStretch(1);

    body()->addStretch(1);
    // The row was created without a parent; the body layout takes ownership of it here.
    body()->addLayout(row);
    body()->addStretch(1);
}

// The layout moves both widgets from the card to the new block, which then owns them. The member
// pointers stay valid, because reparenting does not recreate a widget.
QWidget* CombinedLineCard::make_block(QLabel* caption, MetricValue* metric) {
    auto* block = new QWidget(this);
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    caption->setObjectName("metricCaption");
    caption->setAlignment(Qt::AlignCenter);
    layout->addWidget(caption);
    // The alignment keeps the figure at its own width, centred under the caption, where a plain
    // addWidget() would let it fill the column.
    layout->addWidget(metric, 0, Qt::AlignHCenter);
    return block;
}

// Value and unit are replaced together, so a caller changing just the number has to pass the
// current unit again.
void CombinedLineCard::set_left_data(const QString& value, const QString& unit) {
    left_->set_value(value);
    left_->set_unit(unit);
}

void CombinedLineCard::set_right_data(const QString& value, const QString& unit) {
    right_->set_value(value);
    right_->set_unit(unit);
}

void CombinedLineCard::set_left_title(const QString& title) {
    left_title_->setText(title);
}

void CombinedLineCard::set_right_title(const QString& title) {
    right_title_->setText(title);
}

void CombinedLineCard::set_main_title(const QString& title) {
    set_title(title);
}

// The colour applies to the left figure alone; its caption is not touched.
void CombinedLineCard::set_left_value_color(const QString& color) {
    left_->set_value_color(color);
}

void CombinedLineCard::set_right_value_color(const QString& color) {
    right_->set_value_color(color);
}

} // namespace lirane::ui
