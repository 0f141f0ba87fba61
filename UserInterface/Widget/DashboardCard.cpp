/*
 * Shows one value with its unit in the body that the base card provides. Later reads and changes
 * go straight to the MetricValue, so the card keeps no copy of the text that could get out of
 * step.
 */
#include "UserInterface/Widget/DashboardCard.h"

#include <QVBoxLayout>

#include "UserInterface/Widget/MetricValue.h"

namespace lirane::ui {

DashboardCard::DashboardCard(const QString& title, const QString& value, const QString& unit,
                             const QIcon& icon, QWidget* parent, Clicked clicked)
    : MonitorCard(title, icon, parent, std::move(clicked)),
      metric_(new MetricValue(value, unit, this)) {
    // Equal stretches above and below share the spare height, which keeps the value centred
    // vertically.
    body()->addStretch(1);
    body()->addWidget(metric_, 0, Qt::AlignHCenter);
    body()->addStretch(1);
}

void DashboardCard::set_value(const QString& value) {
    metric_->set_value(value);
}

void DashboardCard::set_unit(const QString& unit) {
    metric_->set_unit(unit);
}

void DashboardCard::set_value_color(const QString& color) {
    metric_->set_value_color(color);
}

QString DashboardCard::value() const {
    return metric_->value();
}

QString DashboardCard::unit() const {
    return metric_->unit();
}

} // namespace lirane::ui
