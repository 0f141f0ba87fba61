#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lirane::xlsx {

// Which cell styles show their number as a date or a time. A sheet stores dates as day
// counts; only the style's number format tells them from other numbers.
class DateStyles {
public:
    DateStyles() = default;
    // From the styles part (its root element); no styles part: no date styles.
    explicit DateStyles(const pugi::xml_node& style_sheet);

    bool is_date(std::uint32_t style_index) const {
        return style_index < dates_.size() && dates_[style_index] != 0;
    }

private:
    std::vector<std::uint8_t> dates_; // by index into the cell formats
};

// Whether a number format code shows a date or a time ("yyyy-mm-dd", "h:mm"): it has a date or
// time letter outside quoted text, bracketed parts and escaped characters.
bool is_date_format_code(std::string_view code);

// A day count as "YYYY-MM-DD HH:MM:SS", or "HH:MM:SS" for a time of day alone (below one
// day). The 1900 system counts the 29th of February 1900 that never was, as the programs
// that made it did; the 1904 system starts at the 1st of January 1904. Empty when the count
// is outside the years 1 to 9999.
std::string date_text(double serial, bool date1904);

} // namespace lirane::xlsx
