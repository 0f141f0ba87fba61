/*
 * Turns a cached file into a gettext catalogue and writes it as UTF-8 text. The header and
 * metadata are rebuilt first, because the number of plural forms is worked out from the catalogue
 * that holds them; the items are then converted in parallel and the obsolete entries appended.
 * Each conversion fills only its own entry and its own warning slot, so the threads need no lock,
 * and the warnings are logged once the parallel part is over.
 */
#include "ModuleFolders/Formats/Po/PoWriter.h"

#include "Base/Base.h"
#include "Base/ParallelBlocks.h"
#include "ModuleFolders/FileOutputer/JsonOutput.h"
#include "ModuleFolders/FileOutputer/WriterUtil.h"
#include "ModuleFolders/Formats/Po/PoCatalogue.h"
#include "ModuleFolders/Formats/Po/PoEntryJson.h"
#include "ModuleFolders/Formats/Po/PoFormatCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

namespace lirane {

namespace {

// msgfmt refuses an entry whose msgid and msgstr disagree on beginning or ending with a line
// break, so the translation takes the msgid's.
std::string with_line_breaks_of(const std::string& msgid, std::string text) {
    // An empty msgid counts as having no break at either end, so the translation then loses its
    // outer breaks.
    const bool break_first = !msgid.empty() && msgid.front() == '\n';
    const bool break_last = !msgid.empty() && msgid.back() == '\n';
    // Breaks the msgid lacks are stripped in full, not just one: for msgid "Open", the text
    // "\n\nOpen\n" becomes "Open".
    while (!break_first && !text.empty() && text.front() == '\n') {
        text.erase(0, 1);
    }
    while (!break_last && !text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    // A break that is already there is kept and not doubled; an empty text becomes a single "\n".
    if (break_first && (text.empty() || text.front() != '\n')) {
        text.insert(0, 1, '\n');
    }
    if (break_last && text.back() != '\n') {
        text += '\n';
    }
    return text;
}

// msgfmt refuses a translation that changes the msgid's format directives; such a translation
// is kept but marked fuzzy, which is how gettext marks a translation that needs a look. Returns
// the warning that says so.
std::optional<std::string>
mark_fuzzy_when_formats_differ(PoEntry& entry, const std::filesystem::path& output_path) {
    const auto problem = po_format_problem(entry);
    if (!problem) {
        return std::nullopt;
    }
    // The flag may already have come with the entry's extras, so it is added only once. The
    // warning is returned in either case.
    if (std::find(entry.flags.begin(), entry.flags.end(), "fuzzy") == entry.flags.end()) {
        entry.flags.insert(entry.flags.begin(), "fuzzy");
    }
    return fmt::format("{}: the translation of \"{}\" is marked fuzzy: {}", output_path.string(),
                       entry.msgid, *problem);
}

// Builds one entry and leaves `warning` untouched unless a translation fails the format check. It
// runs on several threads at once, so it must write nothing but its result and that warning.
PoEntry entry_of(const CacheItem& item, std::size_t plural_count,
                 const std::filesystem::path& output_path, std::optional<std::string>& warning) {
    PoEntry entry = po_entry_from_item(item);
    // Set before anything below, since both the line breaks and the format check are measured
    // against the msgid.
    entry.msgid = item.source_text();
    if (entry.msgid_plural.empty()) {
        entry.msgstr = {with_line_breaks_of(entry.msgid, item.final_text())};
    } else if (has_translation(item)) {
        // An item carries a single translation, so every plural form receives the same text.
        entry.msgstr.assign(plural_count, with_line_breaks_of(entry.msgid, item.final_text()));
    } else {
        // Untranslated plurals keep both source forms, as msgen does.
        entry.msgstr.assign(plural_count, entry.msgid_plural);
        // With three plural forms, "%d file" and "%d files" give "%d file", "%d files", "%d
        // files". There must be at least one form for front() to exist.
        entry.msgstr.front() = entry.msgid;
    }
    if (has_translation(item)) {
        warning = mark_fuzzy_when_formats_differ(entry, output_path);
    }
    return entry;
}

PoCatalogue catalogue_of(const CacheFile& file, const std::filesystem::path& output_path) {
    PoCatalogue catalogue;
    const Json header = file.get_extra("header");
    if (header.is_string()) {
        catalogue.header_comment = header.get<std::string>();
    }
    const Json metadata = file.get_extra("metadata");
    if (metadata.is_object()) {
        for (const auto& [name, value] : metadata.items()) {
            // Metadata values are text in a catalogue, so another JSON type is written as its JSON
            // form: the number 3 becomes "3".
            catalogue.metadata.emplace_back(name, value.is_string() ? value.get<std::string>()
                                                                    : value.dump());
        }
    }
    // Must come after the metadata loop, because the count is taken from the catalogue as filled
    // so far.
    const std::size_t plural_count = po_plural_count(catalogue);
    const auto& items = file.items();
    // Items are converted on every core; their warnings are then given in file order.
    catalogue.entries.resize(items.size());
    // Both vectors get their full size before the threads start, so no element moves while another
    // thread writes its own.
    std::vector<std::optional<std::string>> warnings(items.size());
    for_each_block(items.size(), PO_ENTRIES_PER_THREAD, [&](std::size_t begin, std::size_t end) {
        for (auto i = begin; i < end; ++i) {
            catalogue.entries[i] = entry_of(*items[i], plural_count, output_path, warnings[i]);
        }
    });
    for (const auto& warning : warnings) {
        if (warning) {
            Base::warning(*warning);
        }
    }
    const Json obsolete = file.get_extra("obsolete");
    if (obsolete.is_array()) {
        for (const auto& json : obsolete) {
            // Appended only after the parallel part, as push_back may move the entries; it also
            // keeps them behind the live ones.
            catalogue.entries.push_back(po_obsolete_entry_from_json(json));
        }
    }
    return catalogue;
}

} // namespace

PoWriter::PoWriter(const WriterInitParams& params) : BaseTranslationWriter(params.output_config) {}

void PoWriter::on_write_translated(const std::filesystem::path& output_path, const CacheFile& file,
                                   const PreWriteMetadata& /*metadata*/,
                                   const std::filesystem::path& /*source_path*/) {
    write_text_output_verbatim(output_path, po_text(catalogue_of(file, output_path)), "utf-8");
}

// An entry already holds source and translation side by side, so there is nothing to add for a
// bilingual copy.
void PoWriter::on_write_bilingual(const std::filesystem::path& output_path, const CacheFile& file,
                                  const PreWriteMetadata& metadata,
                                  const std::filesystem::path& source_path) {
    on_write_translated(output_path, file, metadata, source_path);
}

} // namespace lirane
