#include "ModuleFolders/Formats/Epub/EpubWriter.h"

#include "ModuleFolders/Formats/Epub/EpubAccessor.h"
#include "ModuleFolders/Formats/Epub/EpubBlockRebuild.h"

#include <algorithm>
#include <functional>
#include <map>

namespace lirane {

namespace {

bool is_done(const CacheItem& item) {
    const auto status = item.translation_status();
    return status == TranslationStatus::TRANSLATED || status == TranslationStatus::POLISHED;
}

std::string text_extra(const CacheItem& item, const std::string& key) {
    const Json value = item.get_extra(key);
    return value.is_string() ? value.get<std::string>() : std::string();
}

std::string translated(const std::string& original, const std::string& translation) {
    return translated_block(original, translation);
}

} // namespace

EpubWriter::EpubWriter(const WriterInitParams& params)
    : BaseTranslationWriter(params.output_config) {}

std::string EpubWriter::rebuilt_document(std::string document,
                                         const std::vector<CacheItemPtr>& items,
                                         const Rebuild& rebuild) {
    for (const auto& item : items) {
        if (!is_done(*item)) {
            continue;
        }
        const std::string original = text_extra(*item, "original_html");
        if (original.empty()) {
            continue;
        }
        // Blocks are long and start alike ("<p class=..."): a skipping search beats trying
        // every "<" of the document.
        const auto at =
            std::search(document.begin(), document.end(),
                        std::boyer_moore_horspool_searcher(original.begin(), original.end()));
        if (at != document.end()) {
            document.replace(static_cast<std::size_t>(at - document.begin()), original.size(),
                             rebuild(original, item->final_text()));
        }
    }
    return document;
}

void EpubWriter::write_book(const std::filesystem::path& output_path, const CacheFile& file,
                            const std::filesystem::path& source_path, const Rebuild& rebuild,
                            const Rebuild& navigation_rebuild) const {
    std::map<std::string, std::vector<CacheItemPtr>> items_by_document;
    for (const auto& item : file.items()) {
        items_by_document[text_extra(*item, "item_id")].push_back(item);
    }
    const ZipReader source(source_path);
    std::map<std::string, std::string> changed;
    EpubAccessor::read_content(source, [&](EpubContentDocument&& document) {
        const auto items = items_by_document.find(document.item_id);
        if (items == items_by_document.end()) {
            return;
        }
        std::string text = rebuilt_document(document.text, items->second,
                                            document.is_navigation ? navigation_rebuild : rebuild);
        if (text != document.text) {
            changed.emplace(std::move(document.entry_name), std::move(text));
        }
    });
    EpubAccessor::write_content(changed, output_path, source);
}

void EpubWriter::on_write_translated(const std::filesystem::path& output_path,
                                     const CacheFile& file, const PreWriteMetadata& /*metadata*/,
                                     const std::filesystem::path& source_path) {
    write_book(output_path, file, source_path, translated, translated);
}

void EpubWriter::on_write_bilingual(const std::filesystem::path& output_path, const CacheFile& file,
                                    const PreWriteMetadata& /*metadata*/,
                                    const std::filesystem::path& source_path) {
    const bool source_first = output_config().bilingual_order == BilingualOrder::SOURCE_FIRST;
    write_book(
        output_path, file, source_path,
        [source_first](const std::string& original, const std::string& translation) {
            return bilingual_block(original, translation, source_first);
        },
        translated);
}

} // namespace lirane
