#include "ModuleFolders/TextProcessor/UnicodeText.h"

#include "Base/Regex.h"

namespace lirane {

std::string strip_text(std::string_view text) {
    static const Regex outer_space(R"(^\s+|\s+$)");
    return outer_space.replace(text, "");
}

std::vector<std::string_view> text_characters(std::string_view text) {
    static const Regex any_character(".", Regex::DOTALL);
    std::vector<std::string_view> characters;
    any_character.for_each_span(text, [&](std::size_t begin, std::size_t end) {
        characters.push_back(text.substr(begin, end - begin));
    });
    return characters;
}

bool is_digits(std::string_view text) {
    static const Regex digits(R"(\A\d+\z)");
    return digits.search(text);
}

} // namespace lirane
