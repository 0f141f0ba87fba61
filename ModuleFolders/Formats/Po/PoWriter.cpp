#include "ModuleFolders/Formats/Po/PoWriter.h"

#include "Base/Base.h"
#include "Base/TextFile.h"
#include "ModuleFolders/FileOutputer/JsonOutput.h"
#include "ModuleFolders/Formats/Po/PoCatalogue.h"
#include "ModuleFolders/Formats/Po/PoEntryJson.h"
#include "ModuleFolders/Formats/Po/PoFormatCheck.h"

#include <fmt/format.h>

#include <algorithm>

namespace lirane {

namespace {

// msgfmt refuses an entry whose msgid and msgstr disagree on beginning or ending with a line
// break, so the translation takes the msgid's.
std::string with_line_breaks_of(const std::string& msgid, std::string text) {
    const bool break_first = !msgid.empty() && msgid.front() == '\n';
    const bool break_last = !msgid.empty() && msgid.back() == '\n';
    while (!break_first && !text.empty() && text.front() == '\n') {
        text.erase(0, 1);
    }
    while (!break_last && !text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    if (break_first && (text.empty() || text.front() != '\n')) {
        text.insert(0, 1, '\n');
    }
    if (break_last && text.back() != '\n') {
        text += '\n';
    }
    return text;
}

// msgfmt refuses a translation that changes the msgid's format directives; such a translation
// is kept but marked fuzzy, which is how gettext marks a translation that needs a look.
void mark_fuzzy_when_formats_differ(PoEntry& entry, const std::filesystem::path& output_path) {
    const auto problem = po_format_problem(entry);
    if (!problem) {
        return;
    }
    if (std::find(entry.flags.begin(), entry.flags.end(), "fuzzy") == entry.flags.end()) {
        entry.flags.insert(entry.flags.begin(), "fuzzy");
    }
    Base::warning(fmt::format("{}: the translation of \"{}\" is marked fuzzy: {}",
                              output_path.string(), entry.msgid, *problem));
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
            catalogue.metadata.emplace_back(name, value.is_string() ? value.get<std::string>()
                                                                    : value.dump());
        }
    }
    const std::size_t plural_count = po_plural_count(catalogue);
    catalogue.entries.reserve(file.items().size());
    for (const auto& item : file.items()) {
        PoEntry entry = po_entry_from_item(*item);
        entry.msgid = item->source_text();
        if (entry.msgid_plural.empty()) {
            entry.msgstr = {with_line_breaks_of(entry.msgid, item->final_text())};
        } else if (has_translation(*item)) {
            entry.msgstr.assign(plural_count, with_line_breaks_of(entry.msgid, item->final_text()));
        } else {
            // Untranslated plurals keep both source forms, as msgen does.
            entry.msgstr.assign(plural_count, entry.msgid_plural);
            entry.msgstr.front() = entry.msgid;
        }
        if (has_translation(*item)) {
            mark_fuzzy_when_formats_differ(entry, output_path);
        }
        catalogue.entries.push_back(std::move(entry));
    }
    const Json obsolete = file.get_extra("obsolete");
    if (obsolete.is_array()) {
        for (const auto& json : obsolete) {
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
    write_file_atomically(output_path, po_text(catalogue_of(file, output_path)));
}

void PoWriter::on_write_bilingual(const std::filesystem::path& output_path, const CacheFile& file,
                                  const PreWriteMetadata& metadata,
                                  const std::filesystem::path& source_path) {
    on_write_translated(output_path, file, metadata, source_path);
}

} // namespace lirane
