#pragma once

#include "ModuleFolders/Cache/CacheFieldKinds.h"
#include "ModuleFolders/Cache/CacheSchemaFwd.h"

#include <array>
#include <string_view>
#include <tuple>

namespace lirane::cache_dict {

// `,"name":`, what the writer appends before a field, built once at compile time.
class WrittenKey {
public:
    template <std::size_t N>
    consteval explicit WrittenKey(const char (&name)[N]) {
        static_assert(N + 4 <= CAPACITY, "field name too long");
        text_[size_++] = ',';
        text_[size_++] = '"';
        for (std::size_t i = 0; i + 1 < N; ++i) {
            text_[size_++] = name[i];
        }
        text_[size_++] = '"';
        text_[size_++] = ':';
    }
    std::string_view with_comma() const { return {text_.data(), size_}; }
    std::string_view without_comma() const { return {text_.data() + 1, size_ - 1}; }

private:
    static constexpr std::size_t CAPACITY = 40;
    std::array<char, CAPACITY> text_{};
    std::size_t size_ = 0;
};

// A field held in one member of the record.
template <class FieldKind, class Owner, class Value>
struct MemberField {
    using Kind = FieldKind;
    const char* name;
    std::size_t name_size;
    WrittenKey key;
    Value Owner::*member;

    template <class Record>
    auto& of(Record& record) const {
        return record.*member;
    }
};

// A field whose kind works on the record as a whole.
template <class FieldKind>
struct RecordField {
    using Kind = FieldKind;
    const char* name;
    std::size_t name_size;
    WrittenKey key;

    template <class Record>
    Record& of(Record& record) const {
        return record;
    }
};

template <class Kind, std::size_t N, class Owner, class Value>
consteval auto field(const char (&name)[N], Value Owner::*member) {
    return MemberField<Kind, Owner, Value>{name, N - 1, WrittenKey(name), member};
}

template <class Kind, std::size_t N>
consteval auto field(const char (&name)[N]) {
    return RecordField<Kind>{name, N - 1, WrittenKey(name)};
}

// The fields of each cache record kind, in the order of the cache file. The writers, to_dict,
// the lenient from_dict and the fast reader all walk these lists (CacheRecordJson.h), so a
// field added here is written, converted and read everywhere alike.
//
// A field's default is the value of a newly constructed record: a missing or null value in a
// file leaves it. Fields whose value is null (no statistics yet, no language detected, the
// reserved text_to_detect) are left out of to_dict unless nulls are kept; the cache file
// always has every field.
template <>
struct CacheSchema<CacheItem> {
    static constexpr auto FIELDS = std::tuple{
        field<Integer>("text_index", &CacheItem::text_index_),
        field<Integer>("translation_status", &CacheItem::translation_status_),
        field<Text>("model", &CacheItem::model_),
        field<Text>("source_text", &CacheItem::source_text_),
        field<Text>("translated_text", &CacheItem::translated_text_),
        field<Text>("polished_text", &CacheItem::polished_text_),
        field<AlwaysNull>("text_to_detect"),
        field<LangCodeValue>("lang_code", &CacheItem::lang_code_),
        field<Extra>("extra", &CacheItem::extra_),
    };
};

template <>
struct CacheSchema<CacheFile> {
    static constexpr auto FIELDS = std::tuple{
        field<Text>("storage_path", &CacheFile::storage_path_),
        field<Text>("encoding", &CacheFile::encoding_),
        field<Text>("file_project_type", &CacheFile::file_project_type_),
        field<Text>("line_ending", &CacheFile::line_ending_),
        field<ItemList>("items", &CacheFile::items_),
        field<LanguageStats>("language_stats", &CacheFile::language_stats_),
        field<LanguageStats>("lc_language_stats", &CacheFile::lc_language_stats_),
        field<Extra>("extra", &CacheFile::extra_),
    };
};

template <>
struct CacheSchema<CacheProjectStatistics> {
    using Stats = CacheProjectStatistics;
    static constexpr auto FIELDS = std::tuple{
        field<Integer>("total_requests", &Stats::total_requests),
        field<Integer>("error_requests", &Stats::error_requests),
        field<Number>("start_time", &Stats::start_time),
        field<Integer>("total_line", &Stats::total_line),
        field<Integer>("line", &Stats::line),
        field<Integer>("token", &Stats::token),
        field<Integer>("total_completion_tokens", &Stats::total_completion_tokens),
        field<Number>("time", &Stats::time),
    };
};

template <>
struct CacheSchema<CacheProject> {
    static constexpr auto FIELDS = std::tuple{
        field<Text>("project_id", &CacheProject::project_id_),
        field<Text>("project_type", &CacheProject::project_type_),
        field<Text>("project_name", &CacheProject::project_name_),
        field<Statistics>("stats_data", &CacheProject::stats_data_),
        field<FileMap>("files"),
        field<Text>("detected_encoding", &CacheProject::detected_encoding_),
        field<Text>("detected_line_ending", &CacheProject::detected_line_ending_),
        field<Extra>("extra", &CacheProject::extra_),
    };
};

} // namespace lirane::cache_dict
