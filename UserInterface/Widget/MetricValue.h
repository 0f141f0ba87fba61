#pragma once

#include <QWidget>

class QLabel;

namespace lirane::ui {

// A large number with its unit beside it, both on one baseline-ish bottom line: the figure of
// the dashboard cards.
class MetricValue : public QWidget {
    Q_OBJECT
public:
    MetricValue(const QString& value, const QString& unit, QWidget* parent = nullptr);

    void set_value(const QString& value);
    void set_unit(const QString& unit);
    // Any colour text Qt understands ("#22aa55", "red"); an empty text returns to the theme's.
    void set_value_color(const QString& color);

    QString value() const;
    QString unit() const;

private:
    QLabel* value_;
    QLabel* unit_;
};

} // namespace lirane::ui
