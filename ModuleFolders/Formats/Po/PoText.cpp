#include "ModuleFolders/Formats/Po/PoCatalogue.h"

#include <fmt/format.h>

#include "Base/ParallelBlocks.h"

#include <algorithm>
#include <mutex>
#include <string_view>

namespace lirane {

namespace {

void append_escaped(std::string& out, std::string_view text) {
    // Runs of characters that need no escape are copied whole.
    std::size_t run_start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool control = static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
        if (!control && c != '"' && c != '\\') {
            continue;
        }
        out.append(text.substr(run_start, i - run_start));
        run_start = i + 1;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\a':
            out += "\\a";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\v':
            out += "\\v";
            break;
        default:
            out += fmt::format("\\{:03o}", static_cast<unsigned char>(c));
        }
    }
    out.append(text.substr(run_start));
}

// One keyword with its string: on one line, or, when the text has a line break before its
// end, as an empty first string followed by one line per line of text (as msgcat does).
void append_string(std::string& out, std::string_view prefix, std::string_view keyword,
                   std::string_view text) {
    const auto first_break = text.find('\n');
    const bool one_line = first_break == std::string_view::npos || first_break + 1 == text.size();
    out += prefix;
    out += keyword;
    out += " \"";
    if (one_line) {
        append_escaped(out, text);
        out += "\"\n";
        return;
    }
    out += "\"\n";
    while (!text.empty()) {
        const auto end = text.find('\n');
        const auto length = end == std::string_view::npos ? text.size() : end + 1;
        out += prefix;
        out += '"';
        append_escaped(out, text.substr(0, length));
        out += "\"\n";
        text.remove_prefix(length);
    }
}

// gettext joins a line that ends in a backslash with the next one, comments included: a
// comment ending so would swallow the keyword on the line after it. A space keeps them apart.
void end_comment_line(std::string& out) {
    if (!out.empty() && out.back() == '\\') {
        out += ' ';
    }
    out += '\n';
}

void append_comment_lines(std::string& out, std::string_view marker, std::string_view text) {
    if (text.empty()) {
        return;
    }
    while (true) {
        const auto end = text.find('\n');
        const auto line = text.substr(0, end);
        out += marker;
        if (!line.empty()) {
            out += ' ';
            out += line;
        }
        end_comment_line(out);
        if (end == std::string_view::npos) {
            return;
        }
        text.remove_prefix(end + 1);
    }
}

void append_entry(std::string& out, const PoEntry& entry) {
    append_comment_lines(out, "#", entry.translator_comments);
    append_comment_lines(out, "#.", entry.extracted_comments);
    if (!entry.references.empty() && !entry.obsolete) {
        out += "#:";
        for (const auto& [file, line] : entry.references) {
            out += ' ';
            out += file;
            if (!line.empty()) {
                out += ':';
                out += line;
            }
        }
        end_comment_line(out);
    }
    if (!entry.flags.empty()) {
        out += "#, ";
        for (std::size_t i = 0; i < entry.flags.size(); ++i) {
            out += i == 0 ? "" : ", ";
            out += entry.flags[i];
        }
        end_comment_line(out);
    }
    const std::string_view previous = entry.obsolete ? "#~| " : "#| ";
    if (entry.previous_msgctxt) {
        append_string(out, previous, "msgctxt", *entry.previous_msgctxt);
    }
    if (entry.previous_msgid) {
        append_string(out, previous, "msgid", *entry.previous_msgid);
    }
    if (entry.previous_msgid_plural) {
        append_string(out, previous, "msgid_plural", *entry.previous_msgid_plural);
    }
    const std::string_view prefix = entry.obsolete ? "#~ " : "";
    if (entry.msgctxt) {
        append_string(out, prefix, "msgctxt", *entry.msgctxt);
    }
    append_string(out, prefix, "msgid", entry.msgid);
    if (entry.msgid_plural.empty()) {
        append_string(out, prefix, "msgstr", entry.msgstr.empty() ? "" : entry.msgstr.front());
        return;
    }
    append_string(out, prefix, "msgid_plural", entry.msgid_plural);
    for (std::size_t form = 0; form < std::max<std::size_t>(entry.msgstr.size(), 1); ++form) {
        append_string(out, prefix, fmt::format("msgstr[{}]", form),
                      form < entry.msgstr.size() ? entry.msgstr[form] : "");
    }
}

void set_field(std::vector<std::pair<std::string, std::string>>& fields, const std::string& name,
               const std::string& value, bool replace) {
    for (auto& field : fields) {
        if (field.first == name) {
            if (replace) {
                field.second = value;
            }
            return;
        }
    }
    fields.emplace_back(name, value);
}

// The header fields as written: the text is UTF-8 whatever the source declared, and the
// fields msgfmt cannot do without are added when the source lacks them (plural forms as in
// English when entries have plurals but the header does not say how many).
std::vector<std::pair<std::string, std::string>> written_metadata(const PoCatalogue& catalogue) {
    auto fields = catalogue.metadata;
    set_field(fields, "MIME-Version", "1.0", false);
    set_field(fields, "Content-Type", "text/plain; charset=UTF-8", true);
    set_field(fields, "Content-Transfer-Encoding", "8bit", false);
    // gettext's tools take the first "charset=" anywhere in the header as the catalogue's
    // encoding, so a stray one in another field must not come before ours.
    const auto is_content_type = [](const auto& field) { return field.first == "Content-Type"; };
    const auto stray = std::find_if(fields.begin(), fields.end(), [&](const auto& field) {
        return !is_content_type(field) && field.second.find("charset=") != std::string::npos;
    });
    const auto ours = std::find_if(fields.begin(), fields.end(), is_content_type);
    if (stray < ours) {
        std::rotate(stray, ours, ours + 1);
    }
    for (const auto& entry : catalogue.entries) {
        if (!entry.msgid_plural.empty() && !entry.obsolete) {
            set_field(fields, "Plural-Forms", "nplurals=2; plural=(n != 1);", false);
            break;
        }
    }
    return fields;
}

} // namespace

std::size_t po_plural_count(const PoCatalogue& catalogue) {
    const auto forms = po_metadata_value(catalogue, "Plural-Forms");
    const auto at = forms ? forms->find("nplurals=") : std::string::npos;
    if (at == std::string::npos) {
        return 2;
    }
    std::size_t count = 0;
    for (auto i = at + 9; i < forms->size() && (*forms)[i] >= '0' && (*forms)[i] <= '9'; ++i) {
        count =
            std::min<std::size_t>(count * 10 + static_cast<std::size_t>((*forms)[i] - '0'), 100);
    }
    return count == 0 ? 2 : count;
}

std::string po_text(const PoCatalogue& catalogue) {
    std::string out;
    PoEntry header;
    header.translator_comments = catalogue.header_comment;
    header.msgstr.emplace_back();
    for (const auto& [name, value] : written_metadata(catalogue)) {
        header.msgstr.front() += name + ": " + value + "\n";
    }
    append_entry(out, header);
    // Blocks of entries are written on every core, each into its own text, joined in order.
    std::mutex parts_mutex;
    std::vector<std::pair<std::size_t, std::string>> parts;
    const auto& entries = catalogue.entries;
    for_each_block(entries.size(), PO_ENTRIES_PER_THREAD, [&](std::size_t begin, std::size_t end) {
        std::string part;
        for (auto i = begin; i < end; ++i) {
            part += '\n';
            append_entry(part, entries[i]);
        }
        std::lock_guard lock(parts_mutex);
        parts.emplace_back(begin, std::move(part));
    });
    std::sort(parts.begin(), parts.end());
    std::size_t size = out.size();
    for (const auto& part : parts) {
        size += part.second.size();
    }
    out.reserve(size);
    for (const auto& part : parts) {
        out += part.second;
    }
    return out;
}

} // namespace lirane
