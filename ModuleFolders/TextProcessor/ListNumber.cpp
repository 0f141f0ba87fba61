/*
 * Swaps a leading "12." for "【12】" and back, so "12. Save" travels as "【12】 Save". Both
 * expressions are anchored at the start, which leaves numbers further inside the text alone.
 */
#include "ModuleFolders/TextProcessor/ListNumber.h"

#include "Base/Regex.h"

namespace lirane {

namespace {

const Regex& leading_number() {
    static const Regex RE_DIGITAL_SEQ_PRE_STR(R"(^(\d+)\.)");
    return RE_DIGITAL_SEQ_PRE_STR;
}

const Regex& protected_number() {
    static const Regex RE_DIGITAL_SEQ_REC_STR(R"(^【(\d+)】)");
    return RE_DIGITAL_SEQ_REC_STR;
}

} // namespace

std::string digital_sequence_preprocessing(const std::string& text) {
    return leading_number().replace(text, R"(【\1】)", 1);
}

std::string digital_sequence_recovery(const std::string& text) {
    return protected_number().replace(text, R"(\1.)", 1);
}

} // namespace lirane
