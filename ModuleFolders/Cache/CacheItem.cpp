#include "ModuleFolders/Cache/CacheItem.h"

#include "ModuleFolders/Cache/CacheDictFields.h"
#include "ModuleFolders/Cache/TokenCountMemo.h"

namespace lirane {

using namespace cache_dict;

namespace {

// A triple [code, confidence, [codes...]] as written by the language detection.
std::optional<LangCode> typed_lang_code(const Json& value) {
    if (!value.is_array() || value.size() != 3 || !value[0].is_string() || !value[1].is_number() ||
        !value[2].is_array()) {
        return std::nullopt;
    }
    LangCode lang{value[0].get<std::string>(), value[1].get<double>(), {}};
    for (const auto& other : value[2]) {
        if (!other.is_string()) {
            return std::nullopt;
        }
        lang.others.push_back(other.get<std::string>());
    }
    return lang;
}

Json lang_code_to_json(const LangCode& lang) {
    Json others = Json::array();
    for (const auto& code : lang.others) {
        others.push_back(code);
    }
    return Json::array({lang.code, lang.confidence, std::move(others)});
}

} // namespace

CacheItem::CacheItem(std::int64_t text_index, std::string source_text)
    : text_index_(text_index), source_text_(std::move(source_text)) {}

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

std::string CacheItem::final_text() const {
    auto lock = atomic_scope();
    if (!polished_text_.empty()) {
        return polished_text_;
    }
    return translated_text_.empty() ? source_text_ : translated_text_;
}

std::size_t CacheItem::token_count() const {
    if (const auto known = token_count_.load(std::memory_order_relaxed); known >= 0) {
        return static_cast<std::size_t>(known);
    }
    const auto count = memoised_token_count(source_text());
    token_count_.store(static_cast<std::int32_t>(count), std::memory_order_relaxed);
    return count;
}

Json CacheItem::lang_code() const {
    auto lock = atomic_scope();
    if (irregular_lang_code_) {
        return *irregular_lang_code_;
    }
    return lang_code_ ? lang_code_to_json(*lang_code_) : Json();
}

void CacheItem::set_lang_code(std::optional<LangCode> lang_code) {
    auto lock = atomic_scope();
    lang_code_ = std::move(lang_code);
    irregular_lang_code_.reset();
}

void CacheItem::set_lang_code_json(const Json& lang_code) {
    auto typed = typed_lang_code(lang_code);
    auto lock = atomic_scope();
    lang_code_ = std::move(typed);
    irregular_lang_code_ =
        lang_code_ || lang_code.is_null() ? nullptr : std::make_unique<Json>(lang_code);
}

std::optional<LangCode>
CacheItem::get_lang_code(const std::optional<std::string>& default_language) const {
    auto lock = atomic_scope();
    if (lang_code_) {
        return lang_code_;
    }
    if (irregular_lang_code_) {
        const auto& raw = *irregular_lang_code_;
        if (raw.is_array() && raw.size() >= 2 && raw[0].is_string() && raw[1].is_number()) {
            return LangCode{raw[0].get<std::string>(), raw[1].get<double>(), {}};
        }
        return std::nullopt;
    }
    if (default_language) {
        return LangCode{*default_language, 1.0, {}};
    }
    return std::nullopt;
}

Json CacheItem::to_dict(bool keep_nulls) const {
    auto lock = atomic_scope();
    Json dict = Json::object();
    dict["text_index"] = text_index_;
    dict["translation_status"] = static_cast<int>(translation_status_);
    dict["model"] = model_;
    dict["source_text"] = source_text_;
    dict["translated_text"] = translated_text_;
    dict["polished_text"] = polished_text_;
    if (keep_nulls) {
        dict["text_to_detect"] = nullptr;
    }
    if (auto lang = lang_code(); !lang.is_null() || keep_nulls) {
        dict["lang_code"] = std::move(lang);
    }
    dict["extra"] = extra_.to_json();
    return dict;
}

void CacheItem::write_json(std::string& out) const {
    auto lock = atomic_scope();
    out += "{\"text_index\":";
    append_integer(out, text_index_);
    out += ",\"translation_status\":";
    append_integer(out, static_cast<int>(translation_status_));
    out += ",\"model\":";
    append_string(out, model_);
    out += ",\"source_text\":";
    append_string(out, source_text_);
    out += ",\"translated_text\":";
    append_string(out, translated_text_);
    out += ",\"polished_text\":";
    append_string(out, polished_text_);
    out += ",\"text_to_detect\":null,\"lang_code\":";
    if (irregular_lang_code_) {
        append_json(out, *irregular_lang_code_);
    } else if (lang_code_) {
        out += '[';
        append_string(out, lang_code_->code);
        out += ',';
        append_double(out, lang_code_->confidence);
        out += ",[";
        for (std::size_t i = 0; i < lang_code_->others.size(); ++i) {
            if (i > 0) {
                out += ',';
            }
            append_string(out, lang_code_->others[i]);
        }
        out += "]]";
    } else {
        out += "null";
    }
    out += ",\"extra\":";
    extra_.write_json(out);
    out += '}';
}

std::shared_ptr<CacheItem> CacheItem::from_dict(const Json& dict, const std::string& where) {
    if (!dict.is_object()) {
        throw CacheFormatError(where + ": expected an object, found " + dict.type_name());
    }
    auto item = std::make_shared<CacheItem>();
    item->text_index_ = to_integer_field(member(dict, "text_index"), path_of(where, "text_index"));
    item->translation_status_ = static_cast<TranslationStatus>(
        to_integer_field(member(dict, "translation_status"), path_of(where, "translation_status")));
    item->model_ = to_string_field(member(dict, "model"), path_of(where, "model"));
    item->source_text_ =
        to_string_field(member(dict, "source_text"), path_of(where, "source_text"));
    item->translated_text_ =
        to_string_field(member(dict, "translated_text"), path_of(where, "translated_text"));
    item->polished_text_ =
        to_string_field(member(dict, "polished_text"), path_of(where, "polished_text"));
    item->set_lang_code_json(member(dict, "lang_code"));
    item->extra_.assign_from_dict(dict, where);
    return item;
}

} // namespace lirane
