#include "UserInterface/Platform/PlatformEditDialog.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "UserInterface/Platform/PlatformStore.h"
#include "UserInterface/Widget/CardHeading.h"
#include "UserInterface/Widget/Theme.h"

namespace lirane::ui {

namespace {

// The editor's size, but never larger than nine tenths of the screen: at 200 % a small
// desktop would otherwise put the close button out of reach.
QSize fitted_size(const QWidget* window) {
    QSize size(PlatformEditDialog::WIDTH, PlatformEditDialog::HEIGHT);
    const QScreen* screen = window ? window->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QSize available = screen->availableGeometry().size() * 9 / 10;
        size = size.boundedTo(available);
    }
    return size;
}

} // namespace

PlatformEditDialog::PlatformEditDialog(QWidget* window, std::string tag, const QString& title)
    : QDialog(window), tag_(std::move(tag)), entry_(PlatformStore::entry(tag_)),
      save_timer_(new QTimer(this)), cards_(new QVBoxLayout),
      close_button_(new QPushButton(tr_ui("关闭"), this)) {
    save_timer_->setSingleShot(true);
    save_timer_->setInterval(SAVE_DELAY_MS);
    connect(save_timer_, &QTimer::timeout, this, &PlatformEditDialog::flush_saves);
    setObjectName("platformEditDialog");
    const QString name = qs(entry_.value("name", tag_));
    setWindowTitle(title + " - " + name);
    resize(fitted_size(window));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(12);

    auto* heading = new QLabel(title + "  ·  " + name, this);
    heading->setProperty("class", "subtitle");
    layout->addWidget(heading);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Rows fit the width (their descriptions wrap) and scroll only up and down.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(8);
    cards_->setSpacing(8);
    column->addLayout(cards_);
    column->addStretch(1);
    scroll->setWidget(content);
    layout->addWidget(scroll, 1);

    auto* footer = new QHBoxLayout;
    footer->addStretch(1);
    close_button_->setMinimumWidth(120);
    close_button_->setDefault(true);
    footer->addWidget(close_button_);
    layout->addLayout(footer);
    connect(close_button_, &QPushButton::clicked, this, &QDialog::accept);
}

QList<QWidget*> PlatformEditDialog::cards() const {
    QList<QWidget*> cards;
    for (int i = 0; i < cards_->count(); ++i) {
        if (QWidget* card = cards_->itemAt(i)->widget())
            cards << card;
    }
    return cards;
}

void PlatformEditDialog::add_card(QWidget* card) {
    // Long hints (example addresses, the extra-body example) would otherwise set the
    // editor's minimum width, which a small or scaled screen cannot give. They wrap instead,
    // and their heading takes the room the row's stretch had, so they wrap only when the
    // row is really too narrow.
    for (QLabel* description : card->findChildren<QLabel*>("cardDescription"))
        description->setWordWrap(true);
    if (auto* heading = card->findChild<CardHeading*>()) {
        for (QBoxLayout* row : card->findChildren<QBoxLayout*>()) {
            if (row->indexOf(heading) < 0)
                continue;
            for (int i = 0; i < row->count(); ++i)
                row->setStretch(i, row->itemAt(i)->widget() == heading ? 1 : 0);
        }
    }
    cards_->addWidget(card);
}

PlatformEditDialog::~PlatformEditDialog() {
    flush_saves();
}

void PlatformEditDialog::done(int result) {
    flush_saves();
    QDialog::done(result);
}

void PlatformEditDialog::save_field(const std::string& field, Json value) {
    entry_[field] = value;
    pending_[field] = std::move(value);
    save_timer_->start();
}

bool PlatformEditDialog::has_pending_saves() const {
    return !pending_.empty();
}

void PlatformEditDialog::flush_saves() {
    save_timer_->stop();
    if (pending_.empty())
        return;
    // A platform deleted meanwhile stays deleted: its fields are not written back.
    PlatformStore::set_fields(tag_, pending_);
    pending_ = Json::object();
}

} // namespace lirane::ui
