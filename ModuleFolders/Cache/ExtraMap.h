#pragma once

#include "Base/Json.h"
#include "ModuleFolders/Cache/RecordLock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace lirane {

// The free per-format values of a record, in the order they were first set. A project holds
// one map per item, often with two or three short texts (a subtitle's number and time), so
// the map is one small block: every key and value packed after one another, texts as their
// bytes and other values as compact JSON. A record without extras costs no allocation. Not
// locked itself: the owning record guards it.
class ExtraMap {
public:
    ExtraMap() = default;
    ExtraMap(const ExtraMap& other);
    ExtraMap& operator=(const ExtraMap& other);
    ExtraMap(ExtraMap&&) noexcept = default;
    ExtraMap& operator=(ExtraMap&&) noexcept = default;

    // A null value is ignored: an existing value stays.
    void set(std::string_view key, const Json& value);
    // Sets any value, null included (a null a cache file held is kept).
    void set_value(std::string_view key, const Json& value);
    // Sets a text value without building a JSON value for it.
    void set_text(std::string_view key, std::string_view text);
    Json get(std::string_view key, Json fallback = nullptr) const;
    // Throws std::out_of_range naming the key when it is missing.
    Json require(std::string_view key) const;
    // Appends the value of `key` when it is a text; false when it is missing or not a text.
    bool append_text(std::string& out, std::string_view key) const;
    bool contains(std::string_view key) const;
    void erase(std::string_view key);

    // The values as a JSON object (empty when none was set).
    Json to_json() const;
    // Replaces the values with the members of an object, copied as they are (nulls kept).
    void assign(const Json& object);
    void clear() { block_.reset(); }
    bool empty() const { return block_ == nullptr; }
    // Appends the compact JSON object.
    void write_json(std::string& out) const;

    // Calls `visit` with each key and value in order: a text as its bytes, any other value as
    // its compact JSON. For writers that read many values of every item in one pass.
    using ValueVisitor =
        std::function<void(std::string_view key, bool is_text, std::string_view value)>;
    void for_each_value(const ValueVisitor& visit) const;

    // Makes a whole map at once, values in the order given, in one allocation: for readers
    // that set many values per item, which set() would copy once per value. The result equals
    // the map set_value() would make from the same values.
    class Builder {
    public:
        // Room for the keys and values to come, so the map is not regrown as they are added.
        void reserve(std::size_t key_and_value_bytes, std::size_t values);
        void text(std::string_view key, std::string_view text);
        // A value other than a text, as the compact JSON set_value() would keep for it.
        void json(std::string_view key, std::string_view compact_json);
        ExtraMap take();

    private:
        std::string packed_;
    };

private:
    enum class Kind : std::uint8_t { Text, Json };
    struct Entry;
    template <class Visit>
    void for_each(Visit&& visit) const;
    bool find(std::string_view key, Entry& found) const;
    void put(std::string_view key, Kind kind, std::string_view value);
    // How a value is kept: a text as its bytes, anything else as compact JSON in `scratch`.
    static Kind kept_form(const Json& value, std::string& scratch, std::string_view& bytes);
    static void append_entry(std::string& packed, std::string_view key, Kind kind,
                             std::string_view value);
    // Makes `packed` (entries one after another) the block; no entries, no block.
    void adopt(std::string_view packed);
    std::string_view entries() const;
    std::uint32_t used() const;

    // [u32 bytes used][entries...], each entry [u32 key length][key][u8 kind][u32 value
    // length][value]; null when there are no values.
    std::unique_ptr<char[]> block_;
};

// A record with a map of per-format values, each access under the record's lock.
class RecordWithExtra : public LockedRecord {
public:
    // A null value is ignored: an existing value stays.
    void set_extra(const std::string& key, Json value);
    // Sets a text value without building a JSON value for it: readers keep one or two per item.
    void set_extra_text(std::string_view key, std::string_view text);
    Json get_extra(const std::string& key, Json fallback = nullptr) const;
    // Throws std::out_of_range naming the key when it is missing.
    Json require_extra(const std::string& key) const;
    // Appends the extra value `key` when it is a text, without copying it first; false when
    // it is missing or not a text. Writers call it for every item.
    bool append_extra_text(std::string& out, std::string_view key) const;
    Json extra() const;
    void set_extra_map(const Json& extra);
    void set_extra_map(ExtraMap extra);
    // See ExtraMap::for_each_value; the record stays locked while `visit` runs.
    void for_each_extra(const ExtraMap::ValueVisitor& visit) const;

protected:
    ExtraMap extra_;
};

} // namespace lirane
