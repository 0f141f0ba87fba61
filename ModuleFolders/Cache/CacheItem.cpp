/*
 * Keeps one text unit's source, translation, polish and status behind the record's lock, along
 * with its language detection result and a memoised token count. Detection results are sorted on
 * entry into a typed triple or an irregular JSON value, and both are turned back into JSON on the
 * way out. Changing the source text discards the token count, which is worked out again on the
 * next request.
 */
#include "ModuleFolders/Cache/CacheItem.h"

#include "Base/Tokenizer.h"
#include "ModuleFolders/Cache/CacheRecordJson.h"

namespace lirane {

using namespace cache_dict;

namespace {

// A triple [code, confidence, [codes...]] as written by the language detection.
std::optional<LangCode> typed_lang_code(const Json& value) {
    // The size is checked before any element is accessed. A whole number is accepted as
    // confidence, so ["en",1,[]] becomes typed with 1.0.
    if (!value.is_array() || value.size() != 3 || !value[0].is_string() || !value[1].is_number() ||
        !value[2].is_array()) {
        return std::nullopt;
    }
    LangCode lang{value[0].get<std::string>(), value[1].get<double>(), {}};
    for (const auto& other : value[2]) {
        if (!other.is_string()) {
            // One candidate that is not a string rejects the whole triple, so the caller keeps the
            // original value instead of a shortened list.
            return std::nullopt;
        }
        lang.others.push_back(other.get<std::string>());
    }
    return lang;
}

} // namespace

// At most one of the two parts is set: a proper triple fills typed, null fills neither, and
// anything else, such as ["en",0.9], is copied into irregular.
StoredLangCode StoredLangCode::from_json(const Json& value) {
    StoredLangCode stored;
    if (auto typed = typed_lang_code(value)) {
        stored.typed = std::make_unique<LangCode>(std::move(*typed));
    } else if (!value.is_null()) {
        stored.irregular = std::make_unique<Json>(value);
    }
    return stored;
}

// Irregular values come first, in the same order of choice as LangCodeValue::write, so both
// outputs agree.
Json StoredLangCode::to_json() const {
    if (irregular) {
        return *irregular;
    }
    if (!typed) {
        return nullptr;
    }
    Json others = Json::array();
    for (const auto& code : typed->others) {
        others.push_back(code);
    }
    return Json::array({typed->code, typed->confidence, std::move(others)});
}

CacheItem::CacheItem(std::int64_t text_index, std::string source_text)
    : text_index_(text_index), source_text_(std::move(source_text)) {}

// Expands to two statements and must therefore be the entire body of a getter; the field is copied
// out before the lock is released.
#define LIRANE_LOCKED_GET(field)                                                                   \
    auto lock = atomic_scope();                                                                    \
    return field

std::int64_t CacheItem::text_index() const {
    LIRANE_LOCKED_GET(text_index_);
}
TranslationStatus CacheItem::translation_status() const {
    LIRANE_LOCKED_GET(translation_status_);
}
std::string CacheItem::model() const {
    LIRANE_LOCKED_GET(model_);
}
std::string CacheItem::source_text() const {
    LIRANE_LOCKED_GET(source_text_);
}
std::string CacheItem::translated_text() const {
    LIRANE_LOCKED_GET(translated_text_);
}
std::string CacheItem::polished_text() const {
    LIRANE_LOCKED_GET(polished_text_);
}

#undef LIRANE_LOCKED_GET

void CacheItem::set_text_index(std::int64_t index) {
    auto lock = atomic_scope();
    text_index_ = index;
}
void CacheItem::set_translation_status(TranslationStatus status) {
    auto lock = atomic_scope();
    translation_status_ = status;
}
void CacheItem::set_model(std::string model) {
    auto lock = atomic_scope();
    model_ = std::move(model);
}
void CacheItem::set_source_text(std::string text) {
    auto lock = atomic_scope();
    source_text_ = std::move(text);
    // The stored count belongs to the old text; -1 makes token_count() count again.
    token_count_.store(-1);
}
void CacheItem::set_translated_text(std::string text) {
    auto lock = atomic_scope();
    translated_text_ = std::move(text);
}
void CacheItem::set_polished_text(std::string text) {
    auto lock = atomic_scope();
    polished_text_ = std::move(text);
}

// Follows the same order of preference as visit_texts, so the two must be changed together. The
// test is for empty, not blank: a polished text of one space still wins over the translation.
std::string CacheItem::final_text() const {
    auto lock = atomic_scope();
    if (!polished_text_.empty()) {
        return polished_text_;
    }
    return translated_text_.empty() ? source_text_ : translated_text_;
}

std::size_t CacheItem::token_count() const {
    // A known count is returned without taking the lock. Zero is a valid result, for an empty
    // source text, which is why only negative values mean uncounted.
    if (const auto known = token_count_.load(std::memory_order_relaxed); known >= 0) {
        return static_cast<std::size_t>(known);
    }
    // Counted from the text in place, under the record's lock, rather than from a copy. Not
    // through the process-wide memo of texts: with the tokenizer's own memo of pieces, looking
    // a hundred thousand distinct texts up in it, under its locks, took longer than counting.
    const auto count = visit_texts([](const Texts& texts) { return count_tokens(texts.source); });
    token_count_.store(static_cast<std::int32_t>(count), std::memory_order_relaxed);
    return count;
}

Json CacheItem::lang_code() const {
    auto lock = atomic_scope();
    return lang_code_.to_json();
}

void CacheItem::set_lang_code(std::optional<LangCode> lang_code) {
    // The box is allocated before the lock is taken, keeping the locked part down to a move and a
    // reset. Without a value the pointer is null, and the item ends up with no result at all.
    auto typed = lang_code ? std::make_unique<LangCode>(std::move(*lang_code)) : nullptr;
    auto lock = atomic_scope();
    lang_code_.typed = std::move(typed);
    lang_code_.irregular.reset();
}

void CacheItem::set_lang_code_json(const Json& lang_code) {
    auto stored = StoredLangCode::from_json(lang_code);
    auto lock = atomic_scope();
    // Replaces both parts together, so a former irregular value cannot linger beside a new triple.
    lang_code_ = std::move(stored);
}

std::optional<LangCode>
CacheItem::get_lang_code(const std::optional<std::string>& default_language) const {
    auto lock = atomic_scope();
    if (lang_code_.typed) {
        return *lang_code_.typed;
    }
    if (lang_code_.irregular) {
        const auto& raw = *lang_code_.irregular;
        // Reads what it can from an irregular array: ["en",0.9] gives en with 0.9 and no others,
        // and further elements are ignored.
        if (raw.is_array() && raw.size() >= 2 && raw[0].is_string() && raw[1].is_number()) {
            return LangCode{raw[0].get<std::string>(), raw[1].get<double>(), {}};
        }
        // An unusable stored value gives no result even when a default language was passed; the
        // default applies only where nothing is stored.
        return std::nullopt;
    }
    if (default_language) {
        // Builds an answer for the caller only: "ja" gives ja with confidence 1.0, while the item
        // itself stays without a result.
        return LangCode{*default_language, 1.0, {}};
    }
    return std::nullopt;
}

Json CacheItem::to_dict(bool keep_nulls) const {
    return record_to_dict(*this, keep_nulls);
}

// Appends without clearing out, which lets ItemList::write put item after item into one shared
// text.
void CacheItem::write_json(std::string& out) const {
    write_record(out, *this);
}

std::shared_ptr<CacheItem> CacheItem::from_dict(const Json& dict, const std::string& where) {
    return record_from_dict<CacheItem>(dict, where);
}

} // namespace lirane
