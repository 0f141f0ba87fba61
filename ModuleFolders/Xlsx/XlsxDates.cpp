/*
 * Decides which cell formats show dates and turns day counts into text. DateStyles collects the
 * custom date formats of the styles part first and then walks the cell formats in order, leaving
 * one flag for each index. date_text does not depend on it: it works from the number and the date
 * system alone.
 */
#include "ModuleFolders/Xlsx/XlsxDates.h"

#include "ModuleFolders/Xlsx/XlsxXml.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <set>

namespace lirane::xlsx {

namespace {

// The built-in number formats that are dates or times.
bool is_builtin_date(std::uint32_t id) {
    return (id >= 14 && id <= 22) || (id >= 45 && id <= 47);
}

} // namespace

// Skips what is shown literally and stops at the first date letter left. "[Red]0.00" gives false
// because the "d" is inside brackets, while "[h]:mm" gives true through its "mm". An unclosed
// quote or bracket gives false.
bool is_date_format_code(std::string_view code) {
    if (code == "General" || code == "@") {
        return false;
    }
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '"') {
            const auto end = code.find('"', i + 1);
            if (end == std::string_view::npos) {
                return false;
            }
            i = end;
        } else if (c == '[') {
            const auto end = code.find(']', i + 1);
            if (end == std::string_view::npos) {
                return false;
            }
            i = end;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i; // the next character is shown as itself (or is padding)
        } else if (std::string_view("dDmMyYhHsS").find(c) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

DateStyles::DateStyles(const pugi::xml_node& style_sheet) {
    std::set<std::uint32_t> custom_dates;
    for_each_child(child(style_sheet, "numFmts"), "numFmt", [&](const pugi::xml_node& format) {
        if (is_date_format_code(attribute(format, "formatCode").as_string())) {
            custom_dates.insert(attribute(format, "numFmtId").as_uint());
        }
    });
    for_each_child(child(style_sheet, "cellXfs"), "xf", [&](const pugi::xml_node& xf) {
        const auto id = attribute(xf, "numFmtId").as_uint();
        // Formats that are not dates get an entry as well, because is_date looks flags up by
        // position.
        dates_.push_back(is_builtin_date(id) || custom_dates.contains(id) ? 1 : 0);
    });
}

std::string date_text(double serial, bool date1904) {
    using namespace std::chrono;
    // Tested before the cast below, since converting a NaN or a value out of range to an integer
    // is undefined.
    if (!std::isfinite(serial) || serial < 0 || serial > 2958465.0) {
        return {};
    }
    auto days = static_cast<long long>(std::floor(serial));
    auto seconds = std::llround((serial - static_cast<double>(days)) * 86400.0);
    // Rounding can fill up the day: 1.999999 gives 86399.9 seconds, rounded to 86400, and so
    // becomes day 2 at 00:00:00.
    if (seconds >= 86400) {
        ++days;
        seconds -= 86400;
    }
    const auto time =
        fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
    // In the 1904 system day 0 is a real date, so only the 1900 system gives a time alone: 0.5
    // becomes "12:00:00".
    if (days == 0 && !date1904) {
        return time;
    }
    // Day 1 of the 1900 system is 1900-01-01; from day 61 on it counts the invented 29th of
    // February, so those days start one day earlier.
    const sys_days epoch = date1904     ? sys_days(year{1904} / January / 1)
                           : days >= 61 ? sys_days(year{1899} / December / 30)
                                        : sys_days(year{1899} / December / 31);
    // Day 59 counts from the 31st and gives 1900-02-28; day 61 counts from the 30th and gives
    // 1900-03-01.
    const year_month_day date{epoch + std::chrono::days(days)};
    // The calendar types cannot hold this day; the sum above gives 1900-03-01 for it, the same as
    // for day 61, so the text is written out.
    if (!date1904 && days == 60) {
        return "1900-02-29 " + time;
    }
    return fmt::format("{:04}-{:02}-{:02} {}", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                       time);
}

} // namespace lirane::xlsx
