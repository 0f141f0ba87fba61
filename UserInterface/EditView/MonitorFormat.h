#pragma once

#include <QString>

namespace lirane::ui {

// A figure of the dashboard: the number as shown and its unit.
struct Figure {
    QString value;
    QString unit;
    bool operator==(const Figure&) const = default;
};

// A count with its unit: whole below 1000, then thousands ("K") and, when `with_millions`,
// millions ("M") with two decimals.
Figure format_count(double count, const QString& unit, bool with_millions = true);

// A duration: whole seconds ("S") below a minute, then minutes ("M") and hours ("H") with two
// decimals.
Figure format_duration(double seconds);

} // namespace lirane::ui
