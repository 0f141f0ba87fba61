/*
 * Keeps a record's extra values as one packed memory block and converts it to and from JSON. Reads
 * walk the entries from the front through for_each() and find(), while a change builds a new run
 * of entries in a string and hands it to adopt(), which puts a fresh block in place. Views taken
 * from the block therefore last only until the next change. Texts are kept as plain bytes and need
 * escaping on output; other values are kept as JSON already. The record class at the end runs the
 * same operations under its lock.
 */
#include "ModuleFolders/Cache/ExtraMap.h"

#include "ModuleFolders/Cache/CacheDictFields.h"

#include "Base/QuickJson.h"

#include <cstring>
#include <stdexcept>

namespace lirane {

namespace {

// The block starts with its total size, and that total counts these four bytes too.
constexpr std::size_t HEADER = sizeof(std::uint32_t);

// Copies the bytes because entries follow one another without padding, so a size can start at an
// address not aligned for a 32-bit read.
std::uint32_t load_u32(const char* at) {
    std::uint32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

void store_u32(char* at, std::uint32_t value) {
    std::memcpy(at, &value, sizeof value);
}

// Limits a key, a value or the whole block to 2147483647 bytes, so the cast loses nothing and
// adding the few bytes around a size cannot wrap 32 bits.
std::uint32_t checked_size(std::size_t size) {
    if (size > UINT32_MAX / 2) {
        throw std::length_error("an extra value is too large to keep");
    }
    return static_cast<std::uint32_t>(size);
}

} // namespace

// A view of one entry rather than a copy: it goes stale as soon as the block is replaced.
struct ExtraMap::Entry {
    std::string_view key;
    Kind kind;
    std::string_view value;
    std::size_t offset; // where the entry starts in the block
    std::size_t size;   // its bytes
};

ExtraMap::ExtraMap(const ExtraMap& other) {
    *this = other;
}

// The new block is filled before the old one is let go, so a failed allocation leaves this map as
// it was.
ExtraMap& ExtraMap::operator=(const ExtraMap& other) {
    if (this != &other) {
        if (other.empty()) {
            block_.reset();
        } else {
            const std::uint32_t size = other.used();
            auto copy = std::make_unique_for_overwrite<char[]>(size);
            std::memcpy(copy.get(), other.block_.get(), size);
            block_ = std::move(copy);
        }
    }
    return *this;
}

// Counts the header, so it is the end offset from the start of the block, not the length of the
// entries.
std::uint32_t ExtraMap::used() const {
    return block_ ? load_u32(block_.get()) : 0;
}

// Walks the entries in stored order until `visit` returns false. Key "id" with text "7" takes 4 +
// 2 + 1 + 4 + 1 = 12 bytes, so as the first entry it starts at offset 4 and the next one at 16.
// `visit` must not change the map, as the walk holds a pointer into the block.
template <class Visit>
void ExtraMap::for_each(Visit&& visit) const {
    const char* const base = block_.get();
    const std::size_t end = used();
    // Without a block both offsets are 0 and the loop does not run.
    std::size_t at = base != nullptr ? HEADER : end;
    while (at < end) {
        Entry entry{};
        entry.offset = at;
        const std::uint32_t key_size = load_u32(base + at);
        entry.key = {base + at + 4, key_size};
        at += 4 + key_size;
        entry.kind = static_cast<Kind>(base[at]);
        const std::uint32_t value_size = load_u32(base + at + 1);
        entry.value = {base + at + 5, value_size};
        at += 5 + value_size;
        entry.size = at - entry.offset;
        if (!visit(entry)) {
            return;
        }
    }
}

// Compares keys one by one and stops at the first match. On a miss `found` is left untouched,
// which put() relies on.
bool ExtraMap::find(std::string_view key, Entry& found) const {
    bool present = false;
    for_each([&](const Entry& entry) {
        if (entry.key != key) {
            return true;
        }
        found = entry;
        present = true;
        return false;
    });
    return present;
}

// The layout must match what for_each() reads.
void ExtraMap::append_entry(std::string& packed, std::string_view key, Kind kind,
                            std::string_view value) {
    char size[4];
    store_u32(size, checked_size(key.size()));
    packed.append(size, sizeof size).append(key);
    packed += static_cast<char>(kind);
    store_u32(size, checked_size(value.size()));
    packed.append(size, sizeof size).append(value);
}

// An empty run must give a null block, since empty() tests for exactly that.
void ExtraMap::adopt(std::string_view packed) {
    if (packed.empty()) {
        block_.reset();
        return;
    }
    const std::uint32_t total = checked_size(HEADER + packed.size());
    auto block = std::make_unique_for_overwrite<char[]>(total);
    store_u32(block.get(), total);
    std::memcpy(block.get() + HEADER, packed.data(), packed.size());
    block_ = std::move(block);
}

std::string_view ExtraMap::entries() const {
    return block_ ? std::string_view(block_.get() + HEADER, used() - HEADER) : std::string_view();
}

// Joins the entries before, the new entry and the entries after. `old` still points into the
// current block, so adopt() has to come last.
void ExtraMap::put(std::string_view key, Kind kind, std::string_view value) {
    const std::string_view old = entries();
    Entry found{};
    // A new value keeps the place of the one it replaces, as an ordered map would.
    const std::size_t before = find(key, found) ? found.offset - HEADER : old.size();
    // An entry has at least 9 bytes, so size 0 means the key was not found; both cuts then fall at
    // the end and the entry is appended. Replacing a 12-byte entry at offset 4 gives before = 0
    // and after = 12.
    const std::size_t after = found.size != 0 ? before + found.size : old.size();
    std::string packed;
    packed.reserve(old.size() + key.size() + value.size() + 9);
    packed.append(old.substr(0, before));
    append_entry(packed, key, kind, value);
    packed.append(old.substr(after));
    adopt(packed);
}

void ExtraMap::set(std::string_view key, const Json& value) {
    if (!value.is_null()) {
        set_value(key, value);
    }
}

// `bytes` ends up pointing into `value` or `scratch`, so both must stay alive and unchanged until
// it has been packed.
ExtraMap::Kind ExtraMap::kept_form(const Json& value, std::string& scratch,
                                   std::string_view& bytes) {
    if (value.is_string()) {
        bytes = value.get_ref<const std::string&>();
        return Kind::Text;
    }
    scratch.clear();
    cache_dict::append_json(scratch, value);
    bytes = scratch;
    return Kind::Json;
}

void ExtraMap::set_value(std::string_view key, const Json& value) {
    std::string scratch;
    std::string_view bytes;
    const Kind kind = kept_form(value, scratch, bytes);
    put(key, kind, bytes);
}

void ExtraMap::set_text(std::string_view key, std::string_view text) {
    put(key, Kind::Text, text);
}

namespace {

Json value_of(bool is_text, std::string_view value) {
    if (is_text) {
        return Json(std::string(value));
    }
    // Values are kept as compact JSON; the vector parser reads them back in a fraction of
    // nlohmann's time. Anything it refuses goes to nlohmann, which reports it as before.
    Json parsed = parse_json_or_discarded(value);
    if (parsed.is_discarded()) {
        return Json::parse(value);
    }
    return parsed;
}

} // namespace

// The fallback is for a missing key only: a kept null comes back as null.
Json ExtraMap::get(std::string_view key, Json fallback) const {
    Entry entry{};
    if (!find(key, entry)) {
        return fallback;
    }
    return value_of(entry.kind == Kind::Text, entry.value);
}

Json ExtraMap::require(std::string_view key) const {
    Entry entry{};
    if (!find(key, entry)) {
        throw std::out_of_range("missing extra value \"" + std::string(key) + "\"");
    }
    return value_of(entry.kind == Kind::Text, entry.value);
}

// On false, `out` is unchanged.
bool ExtraMap::append_text(std::string& out, std::string_view key) const {
    Entry entry{};
    if (!find(key, entry) || entry.kind != Kind::Text) {
        return false;
    }
    out += entry.value;
    return true;
}

bool ExtraMap::contains(std::string_view key) const {
    Entry entry{};
    return find(key, entry);
}

void ExtraMap::erase(std::string_view key) {
    Entry found{};
    if (!find(key, found)) {
        return;
    }
    const std::string_view old = entries();
    std::string packed(old.substr(0, found.offset - HEADER));
    // With entries of 12 and 15 bytes, erasing the second keeps the first 12 and appends
    // substr(27), which is empty. Erasing the sole entry leaves nothing, and adopt() then drops
    // the block.
    packed.append(old.substr(found.offset - HEADER + found.size));
    adopt(packed);
}

Json ExtraMap::to_json() const {
    Json object = Json::object();
    for_each([&](const Entry& entry) {
        object[std::string(entry.key)] = value_of(entry.kind == Kind::Text, entry.value);
        return true;
    });
    return object;
}

// Anything but an object, null included, leaves `packed` empty and so clears the map.
void ExtraMap::assign(const Json& object) {
    // An object's keys are unique, so its members are packed one after another in one go.
    std::string packed;
    if (object.is_object()) {
        std::string scratch;
        std::string_view bytes;
        for (const auto& [key, value] : object.items()) {
            // `scratch` is reused on the next turn, so each value is packed before another is
            // converted.
            const Kind kind = kept_form(value, scratch, bytes);
            append_entry(packed, key, kind, bytes);
        }
    }
    adopt(packed);
}

void ExtraMap::write_json(std::string& out) const {
    out += '{';
    bool first = true;
    for_each([&](const Entry& entry) {
        if (!first) {
            out += ',';
        }
        first = false;
        cache_dict::append_string(out, entry.key);
        out += ':';
        if (entry.kind == Kind::Text) {
            cache_dict::append_string(out, entry.value);
        } else {
            // This is compact JSON already; quoting it would turn a number or an object into a
            // string.
            out += entry.value;
        }
        return true;
    });
    out += '}';
}

// Both views point into the block, so a visitor that needs them later has to copy them.
void ExtraMap::for_each_value(const ValueVisitor& visit) const {
    for_each([&](const Entry& entry) {
        visit(entry.key, entry.kind == Kind::Text, entry.value);
        return true;
    });
}

// For id = 7 and time = 12 that is 9 bytes of keys and values plus 2 * 9, or 27.
void ExtraMap::Builder::reserve(std::size_t key_and_value_bytes, std::size_t values) {
    // Each value also takes two sizes and its kind.
    packed_.reserve(packed_.size() + key_and_value_bytes + values * 9);
}

// Keys must not repeat within one map: the entry is appended without a look for an earlier one.
void ExtraMap::Builder::text(std::string_view key, std::string_view text) {
    append_entry(packed_, key, Kind::Text, text);
}

// The JSON is not checked here and write_json() copies it out as it stands, so it must be one
// complete value.
void ExtraMap::Builder::json(std::string_view key, std::string_view compact_json) {
    append_entry(packed_, key, Kind::Json, compact_json);
}

// adopt() copies the entries, so the builder can be emptied and used for the next map.
ExtraMap ExtraMap::Builder::take() {
    ExtraMap map;
    map.adopt(packed_);
    packed_.clear();
    return map;
}

void RecordWithExtra::set_extra(const std::string& key, Json value) {
    auto lock = atomic_scope();
    extra_.set(key, value);
}

void RecordWithExtra::set_extra_text(std::string_view key, std::string_view text) {
    auto lock = atomic_scope();
    extra_.set_text(key, text);
}

Json RecordWithExtra::get_extra(const std::string& key, Json fallback) const {
    auto lock = atomic_scope();
    return extra_.get(key, std::move(fallback));
}

Json RecordWithExtra::require_extra(const std::string& key) const {
    auto lock = atomic_scope();
    return extra_.require(key);
}

// The bytes go straight from the block to `out`, so the lock has to cover the whole append.
bool RecordWithExtra::append_extra_text(std::string& out, std::string_view key) const {
    auto lock = atomic_scope();
    return extra_.append_text(out, key);
}

// The JSON is built in full under the lock, giving the caller a snapshot that later changes do not
// touch.
Json RecordWithExtra::extra() const {
    auto lock = atomic_scope();
    return extra_.to_json();
}

void RecordWithExtra::set_extra_map(const Json& extra) {
    auto lock = atomic_scope();
    extra_.assign(extra);
}

// The caller has packed the map beforehand, so under the lock the new block only changes hands.
void RecordWithExtra::set_extra_map(ExtraMap extra) {
    auto lock = atomic_scope();
    extra_ = std::move(extra);
}

void RecordWithExtra::for_each_extra(const ExtraMap::ValueVisitor& visit) const {
    auto lock = atomic_scope();
    extra_.for_each_value(visit);
}

} // namespace lirane
