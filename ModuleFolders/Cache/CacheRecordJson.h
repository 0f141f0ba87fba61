#pragma once

#include "ModuleFolders/Cache/CacheSchema.h"

#include <array>
#include <memory>
#include <string_view>
#include <utility>

namespace lirane::cache_dict {

// The four conversions of a cache record, each a walk over the record's field list. The
// walks unroll at compile time: every field is a direct member access and a direct call of
// its kind, with no table lookup or virtual call per field.

template <class Record>
constexpr std::size_t field_count = std::tuple_size_v<decltype(CacheSchema<Record>::FIELDS)>;

template <class Record, class Visit>
constexpr void for_each_field(Visit&& visit) {
    std::apply([&](const auto&... field) { (visit(field), ...); }, CacheSchema<Record>::FIELDS);
}

// The field names in file order.
template <class Record>
constexpr std::array<std::string_view, field_count<Record>> field_names() {
    std::array<std::string_view, field_count<Record>> names{};
    std::size_t i = 0;
    for_each_field<Record>(
        [&](const auto& field) { names[i++] = std::string_view(field.name, field.name_size); });
    return names;
}

template <class Record>
bool is_field(std::string_view key) {
    static constexpr auto NAMES = field_names<Record>();
    for (const auto name : NAMES) {
        if (name == key) {
            return true;
        }
    }
    return false;
}

// Appends the compact JSON object: every field, nulls included, under the record's lock.
template <class Out, class Record>
void write_record(Out& out, const Record& record) {
    auto lock = record.atomic_scope();
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (
            [&] {
                constexpr const auto& field = std::get<I>(CacheSchema<Record>::FIELDS);
                using Kind = typename std::remove_cvref_t<decltype(field)>::Kind;
                if constexpr (I == 0) {
                    text_of(out) += '{';
                    text_of(out) += field.key.without_comma();
                } else {
                    text_of(out) += field.key.with_comma();
                }
                Kind::write(out, field.of(record));
            }(),
            ...);
    }
    (std::make_index_sequence<field_count<Record>>());
    text_of(out) += '}';
}

// The fields in order as JSON; null values left out unless keep_nulls. Under the record's lock.
template <class Record>
Json record_to_dict(const Record& record, bool keep_nulls) {
    auto lock = record.atomic_scope();
    Json dict = Json::object();
    for_each_field<Record>([&](const auto& field) {
        using Kind = typename std::remove_cvref_t<decltype(field)>::Kind;
        if (Json value = Kind::to_json(field.of(record), keep_nulls);
            !value.is_null() || keep_nulls) {
            dict[field.name] = std::move(value);
        }
    });
    return dict;
}

// A new record by the lenient rules: declared fields only, missing or null values keep the
// default, scalars converted. Failures throw CacheFormatError naming where/field.
template <class Record>
std::shared_ptr<Record> record_from_dict(const Json& dict, const std::string& where) {
    if (!dict.is_object()) {
        throw CacheFormatError(where + ": expected an object, found " + dict.type_name());
    }
    auto record = std::make_shared<Record>();
    for_each_field<Record>([&](const auto& field) {
        using Kind = typename std::remove_cvref_t<decltype(field)>::Kind;
        if (const auto& value = member(dict, field.name); !value.is_null()) {
            Kind::from_json(field.of(*record), value, path_of(where, field.name));
        }
    });
    return record;
}

namespace detail {

template <class Record, std::size_t I>
void read_field_at(JsonCursor& cursor, Record& record) {
    constexpr const auto& field = std::get<I>(CacheSchema<Record>::FIELDS);
    using Kind = typename std::remove_cvref_t<decltype(field)>::Kind;
    Kind::read(cursor, field.of(record));
}

// Reads the value of field `index`, a position in the field list found at run time.
template <class Record>
void read_field(JsonCursor& cursor, Record& record, std::size_t index) {
    static constexpr auto READERS = []<std::size_t... I>(std::index_sequence<I...>) {
        return std::array<void (*)(JsonCursor&, Record&), sizeof...(I)>{
            &read_field_at<Record, I>...};
    }
    (std::make_index_sequence<field_count<Record>>());
    READERS[index](cursor, record);
}

} // namespace detail

// Reads the written form of a record not yet shared with anyone (so no lock): members in any
// order, each at most of its declared kind. An undeclared member throws
// JsonCursor::Unexpected. Each member is first looked for where the writer puts it, after
// the one before, so a file as written is matched key by key in place.
template <class Record>
void read_record(JsonCursor& cursor, Record& record) {
    static constexpr auto NAMES = field_names<Record>();
    std::size_t expected = 0;
    cursor.for_each_member(
        [&] { return expected < NAMES.size() ? NAMES[expected] : std::string_view(); },
        [&](std::string_view key) {
            std::size_t index = expected;
            if (index >= NAMES.size() || NAMES[index] != key) {
                index = 0;
                while (index < NAMES.size() && NAMES[index] != key) {
                    ++index;
                }
                if (index == NAMES.size()) {
                    throw JsonCursor::Unexpected{};
                }
            }
            detail::read_field(cursor, record, index);
            expected = index + 1;
        });
}

} // namespace lirane::cache_dict
