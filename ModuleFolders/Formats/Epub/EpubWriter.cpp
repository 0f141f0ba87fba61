#include "ModuleFolders/Formats/Epub/EpubWriter.h"

#include "ModuleFolders/Formats/Epub/EpubAccessor.h"
#include "ModuleFolders/Formats/Epub/EpubBlockRebuild.h"
#include "ModuleFolders/Formats/Epub/EpubBlocks.h"
#include "ModuleFolders/Formats/Epub/OrderedWorkers.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <optional>

namespace lirane {

namespace {

bool is_done(const CacheItem& item) {
    const auto status = item.translation_status();
    return status == TranslationStatus::TRANSLATED || status == TranslationStatus::POLISHED;
}

// The extra's text; empty when it is missing or not a text.
std::string text_extra(const CacheItem& item, std::string_view key) {
    std::string text;
    item.append_extra_text(text, key);
    return text;
}

// The markup of each done item's block as it stands in the source document (empty for the
// other items). Cache files of earlier versions keep it with the item; otherwise it is found
// again among the document's blocks: the reader made one item per block in block order, so the
// n-th item with an element name and a text is the n-th block with them.
std::vector<std::string> original_markups(std::string_view document,
                                          const std::vector<CacheItemPtr>& items) {
    std::vector<std::string> markups(items.size());
    std::vector<bool> stored(items.size());
    bool any_to_find = false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        stored[i] = items[i]->append_extra_text(markups[i], "original_html");
        if (!is_done(*items[i])) {
            markups[i].clear();
        } else if (!stored[i]) {
            any_to_find = true;
        }
    }
    if (!any_to_find) {
        return markups;
    }
    std::map<std::pair<std::string, std::string>, std::deque<std::string>> blocks;
    for (auto& block : epub_blocks(document)) {
        blocks[{std::move(block.tag_type), std::move(block.text)}].push_back(
            std::move(block.original_html));
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (stored[i]) {
            continue; // no block of the document stands for it
        }
        const auto found =
            blocks.find({text_extra(*items[i], "tag_type"), items[i]->source_text()});
        if (found == blocks.end() || found->second.empty()) {
            continue;
        }
        if (is_done(*items[i])) {
            markups[i] = std::move(found->second.front());
        }
        found->second.pop_front();
    }
    return markups;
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
    const auto originals = original_markups(document, items);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string& original = originals[i];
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
                             rebuild(original, items[i]->final_text()));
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
    std::map<std::string, ZipEntryContent> changed;
    struct Job {
        EpubContentDocument document;
        const std::vector<CacheItemPtr>* items;
    };
    struct Rewritten {
        std::string entry_name;
        std::optional<DeflatedData> data; // none: the document stays as it is
    };
    // The documents are inflated, rebuilt and compressed on every core while the next ones are
    // read from the archive; each is rebuilt on its own, so the book comes out the same as when
    // they are rebuilt in turn. Only compressed documents wait for the archive to be written.
    OrderedWorkers<Job, Rewritten> workers(
        [&](Job& job) {
            const std::string original = job.document.take_text();
            std::string text = rebuilt_document(
                original, *job.items, job.document.is_navigation ? navigation_rebuild : rebuild);
            Rewritten rewritten{std::move(job.document.entry_name), std::nullopt};
            if (text != original) {
                rewritten.data = deflate_data(text);
            }
            return rewritten;
        },
        [&](Rewritten&& rewritten) {
            if (rewritten.data) {
                changed.emplace(std::move(rewritten.entry_name), std::move(*rewritten.data));
            }
        });
    EpubAccessor::read_content(source, [&](EpubContentDocument&& document) {
        const auto items = items_by_document.find(document.item_id);
        if (items != items_by_document.end()) {
            workers.submit(Job{std::move(document), &items->second});
        }
    });
    workers.finish();
    EpubAccessor::write_content(std::move(changed), output_path, source);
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
