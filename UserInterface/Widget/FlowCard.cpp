/*
 * Stacks a head row, a separator and a wrapping flow area in a card, with the distances taken from
 * a Style. The public constructor delegates to the protected one and calls init afterwards, when
 * all the parts exist and can be filled.
 */
#include "UserInterface/Widget/FlowCard.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "UserInterface/Widget/CardHeading.h"
#include "UserInterface/Widget/CardSeparator.h"
#include "UserInterface/Widget/FlowLayout.h"

namespace lirane::ui {

FlowCard::FlowCard(const QString& title, const QString& description, Init init, QWidget* parent)
    : FlowCard(title, description, Style{QMargins(16, 16, 16, 16), 0, 4, 0, true}, parent) {
    if (init)
        init(this);
}

FlowCard::FlowCard(const QString& title, const QString& description, const Style& style,
                   QWidget* parent)
    : CardFrame(parent), heading_(new CardHeading(title, description, style.heading_spacing)),
      head_(new QHBoxLayout), flow_(new FlowLayout(nullptr, 8)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(style.margins);
    layout->setSpacing(style.spacing);

    head_->setContentsMargins(0, 0, 0, 0);
    head_->setSpacing(12);
    head_->addWidget(heading_);
    if (style.head_stretch)
        head_->addStretch(1);
    // The head row and the heading were created without a parent; adding the row here gives both
    // to the card, which then deletes them with itself. The flow layout is handed over the same
    // way at the end.
    layout->addLayout(head_);

    // A zero spacer would still collect the layout's spacing on both of its sides.
    if (style.separator_gap > 0)
        layout->addSpacing(style.separator_gap);
    layout->addWidget(new CardSeparator(Qt::Horizontal, this));
    if (style.separator_gap > 0)
        layout->addSpacing(style.separator_gap);
    layout->addLayout(flow_);
}

void FlowCard::set_title(const QString& title) {
    heading_->set_title(title);
}

void FlowCard::set_description(const QString& description) {
    heading_->set_description(description);
}

void FlowCard::add_widget(QWidget* widget) {
    flow_->addWidget(widget);
}

void FlowCard::add_widget_to_head(QWidget* widget, int stretch) {
    if (stretch > 0)
        head_->addStretch(stretch);
    head_->addWidget(widget);
}

QList<QWidget*> FlowCard::take_all_widgets() {
    return flow_->take_all_widgets();
}

void FlowCard::clear_widgets() {
    // The widgets leave the layout at once but are deleted only when control returns to the event
    // loop, so a button in the flow area can trigger this from its own click handler.
    for (QWidget* widget : flow_->take_all_widgets())
        widget->deleteLater();
}

} // namespace lirane::ui
