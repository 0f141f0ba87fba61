#pragma once

#include "Base/Json.h"
#include "ModuleFolders/Cache/CacheSchemaFwd.h"
#include "ModuleFolders/Cache/CacheTypes.h"
#include "ModuleFolders/Cache/ExtraMap.h"
#include "ModuleFolders/Cache/RecordLock.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lirane {

// Result of language detection: the primary code, its confidence and further candidates.
struct LangCode {
    std::string code;
    double confidence = 0.0;
    std::vector<std::string> others;
    bool operator==(const LangCode&) const = default;
};

// An item's detection result as stored: a well-formed triple kept typed, or whatever other
// value a cache file held, kept as it was so that it is written back unchanged.
// Both parts are boxed: most items of a large project have no result yet, and an item is
// kept for every text.
struct StoredLangCode {
    std::unique_ptr<LangCode> typed;
    std::unique_ptr<Json> irregular;

    // A triple is kept typed, null gives none, any other value is kept as it is.
    static StoredLangCode from_json(const Json& value);
    Json to_json() const;
};

// One translatable text unit. Every accessor takes the record's lock; a unit that changes
// several fields together does so inside atomic_scope().
class CacheItem : public RecordWithExtra {
public:
    CacheItem() = default;
    CacheItem(std::int64_t text_index, std::string source_text);

    std::int64_t text_index() const;
    void set_text_index(std::int64_t index);
    TranslationStatus translation_status() const;
    void set_translation_status(TranslationStatus status);
    std::string model() const;
    void set_model(std::string model);
    std::string source_text() const;
    void set_source_text(std::string text);
    std::string translated_text() const;
    void set_translated_text(std::string text);
    std::string polished_text() const;
    void set_polished_text(std::string text);

    // The polished text, else the translation, else the source text: what writers output.
    std::string final_text() const;

    // Views of an item's texts, valid inside visit_texts only.
    struct Texts {
        std::string_view source;
        std::string_view translated;
        std::string_view final_text; // as final_text()
    };
    // Calls visit(texts) under the record's lock without copying the texts: writers build
    // their output from every item of a file.
    template <class Visit>
    decltype(auto) visit_texts(Visit&& visit) const {
        auto lock = atomic_scope();
        const std::string& final_text = !polished_text_.empty()     ? polished_text_
                                        : !translated_text_.empty() ? translated_text_
                                                                    : source_text_;
        return visit(Texts{source_text_, translated_text_, final_text});
    }
    // Tokens of the source text in the cl100k_base encoding, memoised.
    std::size_t token_count() const;

    // The stored detection result as JSON (null, a triple, or whatever irregular array a
    // cache file held, kept as it was).
    Json lang_code() const;
    void set_lang_code(std::optional<LangCode> lang_code);
    // Sets it from JSON: a well-formed triple is kept typed, any other value as it is.
    void set_lang_code_json(const Json& lang_code);
    // The detection result; when there is none and a default language is given, that
    // language with full confidence. A two-element array yields its code and confidence.
    std::optional<LangCode>
    get_lang_code(const std::optional<std::string>& default_language = {}) const;

    // Fields in their declared order; nulls left out unless keep_nulls.
    Json to_dict(bool keep_nulls = false) const;
    // Appends the compact JSON form (every field, nulls included) to out.
    void write_json(std::string& out) const;
    // Builds an item by the lenient reading rules; `where` names the place for errors.
    static std::shared_ptr<CacheItem> from_dict(const Json& dict,
                                                const std::string& where = "item");

private:
    template <class Record>
    friend struct cache_dict::CacheSchema;

    std::int64_t text_index_ = 0;
    TranslationStatus translation_status_ = TranslationStatus::UNTRANSLATED;
    std::string model_;
    std::string source_text_;
    std::string translated_text_;
    std::string polished_text_;
    StoredLangCode lang_code_;
    mutable std::atomic<std::int32_t> token_count_{-1}; // -1: not counted yet
};

using CacheItemPtr = std::shared_ptr<CacheItem>;

} // namespace lirane
