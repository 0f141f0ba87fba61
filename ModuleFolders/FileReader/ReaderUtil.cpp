/*
 * Turns texts into language codes with a confidence, then condenses the codes of a file's items
 * into per-language statistics. Each text passes through a chain of cleaning steps and cheap
 * tests, and only what survives them reaches the shared fastText detector. Items are identified
 * either directly or in batches on the read's pool, and the outcome is stored in the items
 * themselves. The statistics read those stored codes, so they must be computed after
 * identification has finished, which with a pool means after the pool has.
 */
#include "ModuleFolders/FileReader/ReaderUtil.h"

#include "Base/Base.h"
#include "Base/StringUtil.h"
#include "ModuleFolders/FileReader/IdentificationPool.h"
#include "ModuleFolders/FileReader/LanguageDetector.h"
#include "ModuleFolders/FileReader/TextCleaning.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>
#include <map>
#include <memory>

namespace lirane {

namespace {

constexpr std::array<std::string_view, 16> NON_LATIN_CODES{
    "zh", "ja", "ko", "ar", "ru", "he", "hi", "th", "bn", "el", "hy", "ka", "ta", "ml", "ur", "fa"};

// Confidence rules of the file statistics.
constexpr double HIGH_AVERAGE = 0.82;
constexpr double MID_AVERAGE = 0.92;
constexpr double LOW_AVERAGE = 0.96;

// The negative score makes identify_items exclude the item and keeps a marker below the fallback
// threshold in compute_language_stats.
LanguageResult marker(const char* name) {
    return LanguageResult{{name}, -1.0, -1.0};
}

LanguageResult result_of(const std::vector<LanguageGuess>& guesses) {
    LanguageResult result;
    for (const auto& guess : guesses) {
        result.codes.push_back(guess.code);
    }
    result.raw = guesses[0].probability;
    result.score = guesses.size() > 1 ? guesses[0].probability - guesses[1].probability
                                      : guesses[0].probability;
    return result;
}

bool any_non_latin(const std::vector<std::string>& codes) {
    return std::any_of(codes.begin(), codes.end(),
                       [](const auto& c) { return is_non_latin_code(c); });
}

LanguageResult identify(const std::string& text) {
    if (is_blank(text)) {
        return marker(lang_marker::NO_TEXT);
    }
    // Tested before cleaning, because cleaning deletes numbered names: "item42" would become empty
    // and be reported as no_text instead of un.
    if (is_identifier_like(trim(text))) {
        return marker(lang_marker::UNKNOWN);
    }
    const std::string cleaned = clean_text(text);
    // An empty cleaned text does not count as symbols only; it falls through to the empty test
    // after symbol removal.
    if (is_symbols_only(cleaned)) {
        return marker(lang_marker::SYMBOLS_ONLY);
    }
    const std::string reduced = remove_symbols(cleaned);
    if (reduced.empty()) {
        return marker(lang_marker::NO_TEXT);
    }
    if (is_symbols_only(reduced)) {
        return marker(lang_marker::SYMBOLS_ONLY_AGAIN);
    }
    // Removing symbols can expose an identifier that the first test missed: "item_name!" fails
    // there because of the "!", but is reduced to "item_name" here.
    if (is_identifier_like(reduced)) {
        return marker(lang_marker::UNKNOWN_AGAIN);
    }
    // Fetched only now, so texts settled by the tests above never cause the model to load.
    const auto& detector = get_lang_detector();
    auto guesses = detector.detect(reduced);
    if (guesses.empty()) {
        return marker(lang_marker::UNKNOWN);
    }
    // Any of the guesses counts, not just the best, so a mixed line whose Latin words won the
    // first round still gets its second look.
    if (any_non_latin(result_of(guesses).codes)) {
        // Identified again without its Latin words. When there were none, the text is the
        // same and so would be the answer. When nothing but marks is left (a plain English
        // line), the marks say nothing about the language and the first answer stands.
        const std::string stripped = strip_latin_letters(reduced);
        if (stripped != reduced && !stripped.empty() && !is_symbols_only(stripped)) {
            auto second = detector.detect(stripped);
            // An empty second answer leaves the first guesses in place.
            if (!second.empty()) {
                guesses = std::move(second);
            }
        }
    }
    return result_of(guesses);
}

// Items handed to the identification pool at a time.
constexpr std::size_t IDENTIFICATION_BATCH = 256;

// A positive score sets an item's lang_code; anything else marks it EXCLUDED.
void identify_items(const std::vector<CacheItemPtr>& items, std::size_t begin, std::size_t end) {
    // The range is half-open and batches do not overlap, so each position in the list is handled
    // by one task.
    for (std::size_t i = begin; i < end; ++i) {
        const auto& item = items[i];
        const LanguageResult result = identify(item->source_text());
        // The score is a margin, so two equally probable best languages give 0 and the item is
        // excluded, just like one with a marker.
        if (result.score > 0.0) {
            item->set_lang_code(LangCode{
                result.codes[0], result.score, {result.codes.begin() + 1, result.codes.end()}});
        } else {
            item->set_translation_status(TranslationStatus::EXCLUDED);
        }
    }
}

// The average divides by the count, so a tally must be counted at least once before it is read;
// compute_language_stats increments each one right after inserting it.
struct CodeTally {
    std::string code;
    std::int64_t count = 0;
    double score_sum = 0.0;
    double average() const { return score_sum / static_cast<double>(count); }
};

const std::vector<LanguageStat> UNKNOWN_STATS{{lang_marker::UNKNOWN, 0, -1.0}};

} // namespace

bool is_non_latin_code(std::string_view code) {
    return std::find(NON_LATIN_CODES.begin(), NON_LATIN_CODES.end(), code) != NON_LATIN_CODES.end();
}

std::vector<LanguageResult> detect_language_with_fasttext(const std::vector<std::string>& texts) {
    std::vector<LanguageResult> results;
    results.reserve(texts.size());
    for (const auto& text : texts) {
        results.push_back(identify(text));
    }
    return results;
}

void detect_file_languages(CacheFile& file) {
    // The tasks share ownership of this list, because they may still run after this function has
    // returned.
    auto items = std::make_shared<const std::vector<CacheItemPtr>>(file.items());
    Base::info(fmt::format("fastText语言检测中... 目标文件 -> {} ({} 项)", file.file_name(),
                           items->size()));
    IdentificationPool* pool = IdentificationPool::current();
    if (pool == nullptr) {
        identify_items(*items, 0, items->size());
        return;
    }
    // Batches rather than whole files, so that a project of one large file is spread over
    // the cores too.
    for (std::size_t begin = 0; begin < items->size(); begin += IDENTIFICATION_BATCH) {
        // The last batch may be shorter: 600 items give 0 to 256, 256 to 512 and 512 to 600.
        const auto end = std::min(items->size(), begin + IDENTIFICATION_BATCH);
        pool->submit([items, begin, end] { identify_items(*items, begin, end); });
    }
}

std::string make_final_detect_text(const CacheItem& item) {
    std::string text = remove_symbols(clean_text(item.source_text()));
    const auto lang_code = item.get_lang_code();
    // The same condition as in identify, but taken from the stored codes. Here the stripped text
    // is used even when nothing is left, and the caller skips empty results.
    if (lang_code && (is_non_latin_code(lang_code->code) || any_non_latin(lang_code->others))) {
        text = strip_latin_letters(text);
    }
    return text;
}

void compute_language_stats(CacheFile& file) {
    std::vector<CodeTally> tallies; // in order of first appearance
    std::vector<CacheItemPtr> identified_items;
    for (const auto& item : file.items()) {
        const auto lang_code = item->get_lang_code();
        if (!lang_code) {
            continue;
        }
        identified_items.push_back(item);
        auto tally = std::find_if(tallies.begin(), tallies.end(),
                                  [&](const auto& t) { return t.code == lang_code->code; });
        if (tally == tallies.end()) {
            tally = tallies.insert(tallies.end(), CodeTally{lang_code->code});
        }
        ++tally->count;
        // The confidence summed here is the margin over the second-best language, not the raw
        // probability.
        tally->score_sum += lang_code->confidence;
    }
    const auto identified = identified_items.size();
    if (identified == 0) {
        file.set_language_stats(UNKNOWN_STATS);
        file.set_lc_language_stats({});
        return;
    }
    const auto n = static_cast<double>(identified);
    // The smaller a language's share, the higher the average it needs. For 200 items the minimum
    // counts are 20, 10 and 2; for 10 items they are 3, 2 and 1. Capping the fixed minimums at n
    // lets a file with a single item still pass.
    const double high = std::max(0.1 * n, std::min(n, 3.0));
    const double mid = std::max(0.05 * n, std::min(n, 2.0));
    const double low = std::max(0.01 * n, 1.0);
    // Most frequent first, then the higher average; remaining ties keep the order of first
    // appearance.
    std::stable_sort(tallies.begin(), tallies.end(), [](const auto& a, const auto& b) {
        return a.count != b.count ? a.count > b.count : a.average() > b.average();
    });
    std::vector<LanguageStat> passing;
    std::vector<LanguageStat> low_confidence;
    for (const auto& tally : tallies) {
        const auto count = static_cast<double>(tally.count);
        const double average = tally.average();
        // One satisfied rule is enough. Among 200 items, 12 averaging 0.93 miss the first rule by
        // count but pass the second.
        const bool passes = (count >= high && average >= HIGH_AVERAGE) ||
                            (count >= mid && average >= MID_AVERAGE) ||
                            (count >= low && average >= LOW_AVERAGE);
        (passes ? passing : low_confidence).push_back({tally.code, tally.count, average});
    }
    if (passing.empty()) {
        passing = UNKNOWN_STATS;
        // Only now are the fallback texts needed; most files never get here.
        std::vector<std::string> fallback_texts;
        for (const auto& item : identified_items) {
            if (auto text = make_final_detect_text(*item); !text.empty()) {
                fallback_texts.push_back(std::move(text));
            }
        }
        if (!fallback_texts.empty()) {
            std::string joined;
            for (const auto& text : fallback_texts) {
                joined += joined.empty() ? "" : "\n";
                joined += text;
            }
            // Cleaning turns the joining line breaks into blanks, so the detector sees one line.
            // One text gives exactly one result, which makes the index valid.
            const auto result = detect_language_with_fasttext({joined})[0];
            // The count stored is the number of joined texts, not of items identified as this
            // language.
            if (result.score >= HIGH_AVERAGE) {
                passing = {{result.codes[0], static_cast<std::int64_t>(fallback_texts.size()),
                            result.score}};
                // The fallback's language counts as passing, so it is no low-confidence one.
                std::erase_if(low_confidence,
                              [&](const auto& stat) { return stat.code == result.codes[0]; });
            }
        }
    }
    file.set_language_stats(std::move(passing));
    file.set_lc_language_stats(std::move(low_confidence));
}

} // namespace lirane
