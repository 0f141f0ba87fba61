/*
 * Scales dashboard figures to a short number and a unit, cutting small values to whole numbers and
 * rounding larger ones to two decimals.
 */
#include "UserInterface/EditView/MonitorFormat.h"

#include <cmath>

namespace lirane::ui {

namespace {

QString two_decimals(double value) {
    return QString::number(value, 'f', 2);
}

} // namespace

Figure format_count(double count, const QString& unit, bool with_millions) {
    if (count < 1000)
        return {QString::number(static_cast<long long>(std::trunc(count))), unit};
    // With the unit "Line", 1500 becomes "1.50" and "KLine"; without millions, 2500000 stays in
    // thousands as "2500.00".
    if (count < 1000000 || !with_millions)
        return {two_decimals(count / 1000), "K" + unit};
    return {two_decimals(count / 1000000), "M" + unit};
}

Figure format_duration(double seconds) {
    if (seconds < 60)
        return {QString::number(static_cast<long long>(std::trunc(seconds))), "S"};
    if (seconds < 3600)
        return {two_decimals(seconds / 60), "M"};
    return {two_decimals(seconds / 3600), "H"};
}

} // namespace lirane::ui
