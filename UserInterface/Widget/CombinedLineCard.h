#pragma once

#include "UserInterface/Widget/MonitorCard.h"

class QLabel;

namespace lirane::ui {

class MetricValue;

// Two related figures side by side (lines done and left), each under its own caption, split
// by a short vertical line.
class CombinedLineCard : public MonitorCard {
    Q_OBJECT
public:
    CombinedLineCard(const QString& title, const QIcon& icon = {},
                     const QString& left_title = "Metric 1",
                     const QString& right_title = "Metric 2", const QString& left_value = "0",
                     const QString& right_value = "0", const QString& left_unit = {},
                     const QString& right_unit = {}, QWidget* parent = nullptr,
                     Clicked clicked = {});

    void set_left_data(const QString& value, const QString& unit);
    void set_right_data(const QString& value, const QString& unit);
    void set_left_title(const QString& title);
    void set_right_title(const QString& title);
    void set_main_title(const QString& title);
    void set_left_value_color(const QString& color);
    void set_right_value_color(const QString& color);

    const MetricValue* left() const { return left_; }
    const MetricValue* right() const { return right_; }

private:
    // A caption over a figure, centred.
    QWidget* make_block(QLabel* caption, MetricValue* metric);

    QLabel* left_title_;
    QLabel* right_title_;
    MetricValue* left_;
    MetricValue* right_;
};

} // namespace lirane::ui
