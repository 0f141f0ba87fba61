#include "ModuleFolders/Cache/TokenCountMemo.h"

#include "Base/Tokenizer.h"

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace lirane {

namespace {

// Shards keep worker threads that count at the same time from queueing on one lock.
constexpr std::size_t SHARDS = 32;

// Text hashes to counts in one open-addressing table per shard: the first chunking of a
// project looks up and adds a hundred thousand texts, and a node per text (a std::unordered_map)
// cost as much time as counting them.
class Shard {
public:
    std::optional<std::uint32_t> find(std::uint64_t key) {
        std::lock_guard lock(mutex_);
        if (keys_.empty()) {
            return std::nullopt;
        }
        const std::size_t slot = slot_of(key);
        if (keys_[slot] == key) {
            return counts_[slot];
        }
        return std::nullopt;
    }

    void remember(std::uint64_t key, std::uint32_t count) {
        std::lock_guard lock(mutex_);
        if ((used_ + 1) * 2 > keys_.size()) {
            grow();
        }
        const std::size_t slot = slot_of(key);
        if (keys_[slot] != key) {
            keys_[slot] = key;
            ++used_;
        }
        counts_[slot] = count;
    }

private:
    static constexpr std::uint64_t FREE = 0;

    // The slot that holds the key, or the free slot where it would go.
    std::size_t slot_of(std::uint64_t key) const {
        const std::size_t mask = keys_.size() - 1;
        for (std::size_t slot = (key >> 12) & mask;; slot = (slot + 1) & mask) {
            if (keys_[slot] == key || keys_[slot] == FREE) {
                return slot;
            }
        }
    }

    void grow() {
        std::vector<std::uint64_t> keys(std::max<std::size_t>(1024, keys_.size() * 2), FREE);
        std::vector<std::uint32_t> counts(keys.size());
        keys.swap(keys_);
        counts.swap(counts_);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] != FREE) {
                const std::size_t slot = slot_of(keys[i]);
                keys_[slot] = keys[i];
                counts_[slot] = counts[i];
            }
        }
    }

    std::mutex mutex_;
    std::vector<std::uint64_t> keys_;
    std::vector<std::uint32_t> counts_;
    std::size_t used_ = 0;
};

std::array<Shard, SHARDS>& shards() {
    static std::array<Shard, SHARDS> all;
    return all;
}

} // namespace

std::size_t memoised_token_count(std::string_view text) {
    std::uint64_t key = std::hash<std::string_view>{}(text);
    if (key == 0) {
        key = 1; // 0 marks a free slot
    }
    auto& shard = shards()[(key >> 7) % SHARDS];
    if (const auto known = shard.find(key)) {
        return *known;
    }
    // Encoding happens outside the lock; two threads counting the same new text at once
    // both encode it, which is harmless.
    const auto count = count_tokens(text);
    shard.remember(key, static_cast<std::uint32_t>(count));
    return count;
}

} // namespace lirane
