#include "UserInterface/Widget/MetricValue.h"

#include <QColor>
#include <QHBoxLayout>
#include <QLabel>

namespace lirane::ui {

MetricValue::MetricValue(const QString& value, const QString& unit, QWidget* parent)
    : QWidget(parent), value_(new QLabel(value, this)), unit_(new QLabel(unit, this)) {
    value_->setObjectName("metricValue");
    unit_->setObjectName("metricUnit");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(value_, 0, Qt::AlignBottom);
    layout->addWidget(unit_, 0, Qt::AlignBottom);
    // The unit's text sits on the figure's baseline rather than on the bottom of its box.
    unit_->setContentsMargins(0, 0, 0, 6);
}

void MetricValue::set_value(const QString& value) {
    value_->setText(value);
}

void MetricValue::set_unit(const QString& unit) {
    unit_->setText(unit);
}

void MetricValue::set_value_color(const QString& color) {
    // A colour Qt cannot read would leave a broken style rule behind; keep the theme's then.
    if (!color.isEmpty() && !QColor::isValidColor(color))
        return;
    value_->setStyleSheet(color.isEmpty() ? QString() : QStringLiteral("color: %1;").arg(color));
}

QString MetricValue::value() const {
    return value_->text();
}

QString MetricValue::unit() const {
    return unit_->text();
}

} // namespace lirane::ui
