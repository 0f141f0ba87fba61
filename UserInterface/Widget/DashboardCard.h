#pragma once

#include "UserInterface/Widget/MonitorCard.h"

namespace lirane::ui {

class MetricValue;

// One figure of the monitoring dashboard (elapsed time, tokens, speed): a large value with its
// unit, centred under the title.
class DashboardCard : public MonitorCard {
    Q_OBJECT
public:
    DashboardCard(const QString& title, const QString& value = "0", const QString& unit = {},
                  const QIcon& icon = {}, QWidget* parent = nullptr, Clicked clicked = {});

    void set_value(const QString& value);
    void set_unit(const QString& unit);
    void set_value_color(const QString& color);

    QString value() const;
    QString unit() const;

private:
    MetricValue* metric_;
};

} // namespace lirane::ui
