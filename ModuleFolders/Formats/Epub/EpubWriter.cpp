#include "ModuleFolders/Formats/Epub/EpubWriter.h"

#include "ModuleFolders/Formats/Epub/EpubAccessor.h"
#include "ModuleFolders/Formats/Epub/EpubBlockPlace.h"
#include "ModuleFolders/Formats/Epub/EpubBlockRebuild.h"
#include "ModuleFolders/Formats/Epub/EpubBlocks.h"
#include "ModuleFolders/Formats/Epub/OrderedWorkers.h"
#include "ModuleFolders/Zip/ZipDeflate.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <iterator>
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

// The markup each done item kept as "original_html" (cache files of earlier versions keep it
// with every item), empty for the others; none when no done item kept it.
std::optional<std::vector<std::string>> kept_markups(const std::vector<CacheItemPtr>& items) {
    std::vector<std::string> markups(items.size());
    bool any_kept = false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (is_done(*items[i]) && items[i]->append_extra_text(markups[i], "original_html")) {
            any_kept = true;
        }
    }
    if (!any_kept) {
        return std::nullopt;
    }
    return markups;
}

// The document with each kept markup rebuilt where it first occurs among what is left.
std::string rebuilt_at_kept_markups(std::string document, const std::vector<CacheItemPtr>& items,
                                    const std::vector<std::string>& markups,
                                    const EpubWriter::Rebuild& rebuild) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string& original = markups[i];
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

// The place of each done item's block found again among the document's blocks (length 0 for
// the other items): the reader made one item per block in block order, so the n-th item with
// an element name and a text is the n-th block with them.
std::vector<EpubBlockPlace> places_found_again(std::string_view document,
                                               const std::vector<CacheItemPtr>& items) {
    std::map<std::pair<std::string, std::string>, std::deque<EpubBlockPlace>> blocks;
    for (auto& block : epub_blocks(document)) {
        EpubBlockPlace place; // markup the parser had to complete stands nowhere: length 0
        if (block.start != std::string::npos) {
            place.start = block.start;
            place.length = block.original_html.size();
        }
        blocks[{std::move(block.tag_type), std::move(block.text)}].push_back(place);
    }
    std::vector<EpubBlockPlace> places(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto found =
            blocks.find({text_extra(*items[i], "tag_type"), items[i]->source_text()});
        if (found == blocks.end() || found->second.empty()) {
            continue;
        }
        if (is_done(*items[i])) {
            places[i] = found->second.front();
        }
        found->second.pop_front();
    }
    return places;
}

// The place of each done item's block (length 0 for the other items) when every done item
// kept one in this very document; otherwise none, and the blocks are found again.
std::optional<std::vector<EpubBlockPlace>> kept_places(std::string_view document,
                                                       const std::vector<CacheItemPtr>& items) {
    std::vector<EpubBlockPlace> places(items.size());
    std::optional<std::uint32_t> document_crc32; // worked out once an item needs it
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!is_done(*items[i])) {
            continue;
        }
        text.clear();
        if (!items[i]->append_extra_text(text, EpubBlockPlace::EXTRA)) {
            return std::nullopt;
        }
        const auto place = EpubBlockPlace::parse(text);
        if (!document_crc32) {
            document_crc32 = data_crc32(document);
        }
        if (!place || place->document_crc32 != *document_crc32 || place->length == 0 ||
            place->start > document.size() || place->length > document.size() - place->start) {
            return std::nullopt;
        }
        places[i] = *place;
    }
    return places;
}

// The document with each placed block rebuilt. A block that overlaps one rebuilt before it is
// left as it is, as when blocks are found again and its markup is no longer there (a quotation
// holding a single paragraph is the block of both).
std::string rebuilt_at_places(std::string_view document, const std::vector<CacheItemPtr>& items,
                              const std::vector<EpubBlockPlace>& places,
                              const EpubWriter::Rebuild& rebuild) {
    std::map<std::size_t, std::size_t> taken; // start -> item
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& place = places[i];
        if (place.length == 0) {
            continue;
        }
        const auto next = taken.lower_bound(place.start);
        if (next != taken.end() && next->first < place.start + place.length) {
            continue;
        }
        if (next != taken.begin()) {
            const auto& before = places[std::prev(next)->second];
            if (before.start + before.length > place.start) {
                continue;
            }
        }
        taken.emplace(place.start, i);
    }
    std::string rebuilt;
    rebuilt.reserve(document.size() + document.size() / 2);
    std::size_t copied_up_to = 0;
    for (const auto& [start, i] : taken) {
        rebuilt.append(document.substr(copied_up_to, start - copied_up_to));
        rebuilt +=
            rebuild(std::string(document.substr(start, places[i].length)), items[i]->final_text());
        copied_up_to = start + places[i].length;
    }
    rebuilt.append(document.substr(copied_up_to));
    return rebuilt;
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
    if (const auto places = kept_places(document, items)) {
        return rebuilt_at_places(document, items, *places, rebuild);
    }
    if (const auto markups = kept_markups(items)) {
        return rebuilt_at_kept_markups(std::move(document), items, *markups, rebuild);
    }
    return rebuilt_at_places(document, items, places_found_again(document, items), rebuild);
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
