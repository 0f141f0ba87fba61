#include "Base/Utf8.h"

#include "Base/ByteScan.h"

#include <simdjson.h>

namespace lirane {

namespace {

// The best implementation for this processor, chosen once: simdjson::validate_utf8 looks it
// up again on every call, which for the short texts checked here cost a third of the check.
const simdjson::implementation& vector_utf8_check() {
    static const simdjson::implementation* const chosen = [] {
        [[maybe_unused]] const bool settled =
            simdjson::validate_utf8("", 0); // the first use picks it
        return static_cast<const simdjson::implementation*>(simdjson::get_active_implementation());
    }();
    return *chosen;
}

} // namespace

std::size_t first_invalid_utf8(std::string_view text) {
    // Every regular expression match and every cached text written checks its text, most of
    // which is valid and short: plain ASCII is answered a word at a time, the rest by the
    // vector check, and only a bad text is walked to find where it goes wrong.
    if (is_ascii(text) || vector_utf8_check().validate_utf8(text.data(), text.size())) {
        return std::string_view::npos;
    }
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i; // the common case, without the general step
            continue;
        }
        const auto step = utf8_step(text, i);
        if (!step.valid) {
            return i;
        }
        i += step.length;
    }
    return std::string_view::npos;
}

} // namespace lirane
