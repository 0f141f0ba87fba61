#include "ModuleFolders/Formats/Epub/EpubBlockRebuild.h"

#include "Base/StringUtil.h"
#include "ModuleFolders/Formats/Epub/HtmlFragment.h"

#include <algorithm>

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

// A second list item adds a bullet and a second cell shifts every column after it, so these
// elements hold their source and their translation together.
bool holds_both_texts(std::string_view name) {
    return equal_ignoring_case(name, "li") || equal_ignoring_case(name, "td") ||
           equal_ignoring_case(name, "th");
}

// Elements that make content flow content, which a span may not hold.
const std::vector<std::string_view> FLOW_ELEMENTS = {
    "address", "article", "aside", "blockquote", "details", "div", "dl",      "fieldset", "figure",
    "footer",  "form",    "h1",    "h2",         "h3",      "h4",  "h5",      "h6",       "header",
    "hr",      "main",    "nav",   "ol",         "p",       "pre", "section", "table",    "ul"};

// The element's content as written, or as the parser prints it when the markup does not
// hold it whole.
std::string content_of(std::string_view original_html, HtmlFragment::Node element) {
    const std::size_t content_start = HtmlFragment::start_tag_end(element);
    const std::string end_tag = "</" + HtmlFragment::name_of(element) + ">";
    // Offsets count from the start of the markup; only blanks after the end tag are dropped.
    const std::string_view trimmed = trim(original_html);
    const std::string_view markup = original_html.substr(
        0, static_cast<std::size_t>(trimmed.data() - original_html.data()) + trimmed.size());
    if (content_start != std::string_view::npos && content_start <= markup.size() &&
        markup.size() - content_start >= end_tag.size() &&
        equal_ignoring_case(markup.substr(markup.size() - end_tag.size()), end_tag)) {
        return std::string(
            markup.substr(content_start, markup.size() - end_tag.size() - content_start));
    }
    std::string printed;
    for (const auto child : HtmlFragment::children_of(element)) {
        printed += HtmlFragment::print(child);
    }
    return printed;
}

// The element once, holding its greyed source and, after a line break, the translation (or
// the other way round). Source content that is flow content is greyed in a division, which
// begins a line of its own; phrasing content in a span.
std::string element_with_both_texts(std::string_view original_html, HtmlFragment::Node element,
                                    std::string_view translation, bool source_first) {
    const auto& children = HtmlFragment::children_of(element);
    const bool flow = std::any_of(children.begin(), children.end(), [](HtmlFragment::Node child) {
        return HtmlFragment::contains_element(child, FLOW_ELEMENTS);
    });
    const std::string wrapper = flow ? "div" : "span";
    const std::string source =
        start_tag(wrapper, {{"style", std::string(BILINGUAL_SOURCE_STYLE)}}) +
        content_of(original_html, element) + "</" + wrapper + ">";
    const std::string text = escape_html(without_leading_space(translation));
    const std::string line_break = flow ? "" : "<br/>";
    const std::string& name = HtmlFragment::name_of(element);
    return start_tag(name, HtmlFragment::attributes_of(element)) +
           (source_first ? source + line_break + text : text + line_break + source) + "</" + name +
           ">";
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
    if (holds_both_texts(fragment.name_of(element)) && !HtmlFragment::is_void(element)) {
        return element_with_both_texts(original_html, element, translation, source_first);
    }
    return joined(greyed_source(original_html, fragment, element),
                  element_with_text(fragment, element, translation), source_first);
}

} // namespace lirane
