#include "ModuleFolders/Formats/Epub/EpubBlockRebuild.h"

#include "Base/StringUtil.h"
#include "ModuleFolders/Formats/Epub/HtmlFragment.h"

namespace lirane {

namespace {

constexpr std::string_view IDEOGRAPHIC_SPACE = "\u3000";

// The run of blanks and ideographic spaces at the start of the text.
std::string_view indentation(std::string_view text) {
    std::size_t end = 0;
    for (;;) {
        if (text.substr(end).starts_with(' ')) {
            end += 1;
        } else if (text.substr(end).starts_with(IDEOGRAPHIC_SPACE)) {
            end += IDEOGRAPHIC_SPACE.size();
        } else {
            return text.substr(0, end);
        }
    }
}

// The translation without the white space at its start.
std::string_view without_leading_space(std::string_view text) {
    const std::string_view trimmed = trim(text);
    return text.substr(trimmed.data() - text.data());
}

std::string element_with_text(const HtmlFragment& fragment, HtmlFragment::Node element,
                              std::string_view translation) {
    const std::string name = fragment.name_of(element);
    const auto attributes = HtmlFragment::attributes_of(element);
    if (HtmlFragment::is_void(element)) {
        return start_tag(name, attributes, true);
    }
    const std::string text = std::string(indentation(HtmlFragment::text_of(element))) +
                             std::string(without_leading_space(translation));
    return start_tag(name, attributes) + escape_html(text) + "</" + name + ">";
}

// The source element greyed out: its "id" dropped and the greyed look added to its style;
// its content is kept exactly as written.
std::string greyed_source(std::string_view original_html, const HtmlFragment& fragment,
                          HtmlFragment::Node element) {
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string style;
    for (auto& [name, value] : HtmlFragment::attributes_of(element)) {
        if (name == "style") {
            style = value;
        } else if (name != "id") {
            attributes.emplace_back(name, value);
        }
    }
    const std::string_view existing = trim(style);
    if (!existing.empty() && !existing.ends_with(';')) {
        style += "; ";
    }
    style += BILINGUAL_SOURCE_STYLE;
    attributes.emplace_back("style", style);

    const std::string name = fragment.name_of(element);
    const std::size_t content_start = fragment.start_tag_end(element);
    if (content_start == std::string_view::npos) { // an element the parser had to supply
        const std::string printed = fragment.print(element);
        return start_tag(name, attributes) + printed.substr(printed.find('>') + 1);
    }
    if (HtmlFragment::is_void(element) || original_html.substr(0, content_start).ends_with("/>")) {
        return start_tag(name, attributes, true);
    }
    return start_tag(name, attributes) + std::string(original_html.substr(content_start));
}

std::string joined(const std::string& source, const std::string& translation, bool source_first) {
    return source_first ? source + "\n  " + translation : translation + "\n  " + source;
}

} // namespace

std::string translated_block(std::string_view original_html, std::string_view translation) {
    const HtmlFragment fragment(original_html);
    const auto element = fragment.first_element();
    if (!element) {
        return escape_html(translation);
    }
    return element_with_text(fragment, element, translation);
}

std::string bilingual_block(std::string_view original_html, std::string_view translation,
                            bool source_first) {
    const HtmlFragment fragment(original_html);
    const auto element = fragment.first_element();
    if (!element) {
        const std::string text = escape_html(without_leading_space(translation));
        const std::string source = "<div style=\"" + std::string(BILINGUAL_SOURCE_STYLE) + "\">" +
                                   std::string(original_html) + "</div>";
        return joined(source, "<div>" + text + "</div>", source_first);
    }
    return joined(greyed_source(original_html, fragment, element),
                  element_with_text(fragment, element, translation), source_first);
}

} // namespace lirane
