#include "ModuleFolders/Cache/ExtraMap.h"

#include "ModuleFolders/Cache/CacheDictFields.h"

#include <cstring>
#include <stdexcept>

namespace lirane {

namespace {

constexpr std::size_t HEADER = sizeof(std::uint32_t);

std::uint32_t load_u32(const char* at) {
    std::uint32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

void store_u32(char* at, std::uint32_t value) {
    std::memcpy(at, &value, sizeof value);
}

// An empty view may have no data pointer, which memcpy must not be given.
void copy_bytes(char* to, std::string_view from) {
    if (!from.empty()) {
        std::memcpy(to, from.data(), from.size());
    }
}

std::uint32_t checked_size(std::size_t size) {
    if (size > UINT32_MAX / 2) {
        throw std::length_error("an extra value is too large to keep");
    }
    return static_cast<std::uint32_t>(size);
}

} // namespace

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

std::uint32_t ExtraMap::used() const {
    return block_ ? load_u32(block_.get()) : 0;
}

template <class Visit>
void ExtraMap::for_each(Visit&& visit) const {
    const char* const base = block_.get();
    const std::size_t end = used();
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

void ExtraMap::put(std::string_view key, Kind kind, std::string_view value) {
    const std::uint32_t key_size = checked_size(key.size());
    const std::uint32_t value_size = checked_size(value.size());
    const std::size_t entry_size = 4 + key_size + 1 + 4 + value_size;
    Entry old{};
    const bool replacing = find(key, old);
    const std::size_t before = replacing ? old.offset : std::max<std::size_t>(used(), HEADER);
    const std::size_t after = replacing ? old.offset + old.size : before;
    const std::size_t total =
        checked_size(std::max<std::size_t>(used(), HEADER) - (after - before) + entry_size);

    // A new value keeps the place of the one it replaces, as an ordered map would.
    auto block = std::make_unique_for_overwrite<char[]>(total);
    if (block_) {
        std::memcpy(block.get(), block_.get(), before);
        std::memcpy(block.get() + before + entry_size, block_.get() + after, used() - after);
    }
    store_u32(block.get(), static_cast<std::uint32_t>(total));
    char* at = block.get() + before;
    store_u32(at, key_size);
    copy_bytes(at + 4, key);
    at += 4 + key_size;
    *at = static_cast<char>(kind);
    store_u32(at + 1, value_size);
    copy_bytes(at + 5, value);
    block_ = std::move(block);
}

void ExtraMap::set(std::string_view key, const Json& value) {
    if (!value.is_null()) {
        set_value(key, value);
    }
}

void ExtraMap::set_value(std::string_view key, const Json& value) {
    if (value.is_string()) {
        put(key, Kind::Text, value.get_ref<const std::string&>());
        return;
    }
    std::string text;
    cache_dict::append_json(text, value);
    put(key, Kind::Json, text);
}

void ExtraMap::set_text(std::string_view key, std::string_view text) {
    put(key, Kind::Text, text);
}

namespace {

Json value_of(bool is_text, std::string_view value) {
    return is_text ? Json(std::string(value)) : Json::parse(value);
}

} // namespace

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
    Entry entry{};
    if (!find(key, entry)) {
        return;
    }
    const std::size_t total = used() - entry.size;
    if (total == HEADER) {
        block_.reset();
        return;
    }
    auto block = std::make_unique_for_overwrite<char[]>(total);
    std::memcpy(block.get(), block_.get(), entry.offset);
    std::memcpy(block.get() + entry.offset, block_.get() + entry.offset + entry.size,
                used() - entry.offset - entry.size);
    store_u32(block.get(), static_cast<std::uint32_t>(total));
    block_ = std::move(block);
}

Json ExtraMap::to_json() const {
    Json object = Json::object();
    for_each([&](const Entry& entry) {
        object[std::string(entry.key)] = value_of(entry.kind == Kind::Text, entry.value);
        return true;
    });
    return object;
}

void ExtraMap::assign(const Json& object) {
    block_.reset();
    if (!object.is_object()) {
        return;
    }
    for (const auto& [key, value] : object.items()) {
        set_value(key, value);
    }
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
            out += entry.value;
        }
        return true;
    });
    out += '}';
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

bool RecordWithExtra::append_extra_text(std::string& out, std::string_view key) const {
    auto lock = atomic_scope();
    return extra_.append_text(out, key);
}

Json RecordWithExtra::extra() const {
    auto lock = atomic_scope();
    return extra_.to_json();
}

void RecordWithExtra::set_extra_map(const Json& extra) {
    auto lock = atomic_scope();
    extra_.assign(extra);
}

} // namespace lirane
