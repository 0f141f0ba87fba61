#include "ModuleFolders/Cache/TokenCountMemo.h"

#include "Base/Tokenizer.h"

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <unordered_map>

namespace lirane {

namespace {

// Shards keep worker threads that count at the same time from queueing on one lock.
constexpr std::size_t SHARDS = 32;

struct Shard {
    std::mutex mutex;
    std::unordered_map<std::uint64_t, std::uint32_t> counts;
};

std::array<Shard, SHARDS>& shards() {
    static std::array<Shard, SHARDS> all;
    return all;
}

} // namespace

std::size_t memoised_token_count(std::string_view text) {
    const std::uint64_t key = std::hash<std::string_view>{}(text);
    auto& shard = shards()[(key >> 7) % SHARDS];
    {
        std::lock_guard lock(shard.mutex);
        if (const auto found = shard.counts.find(key); found != shard.counts.end()) {
            return found->second;
        }
    }
    // Encoding happens outside the lock; two threads counting the same new text at once
    // both encode it, which is harmless.
    const auto count = count_tokens(text);
    std::lock_guard lock(shard.mutex);
    shard.counts.emplace(key, static_cast<std::uint32_t>(count));
    return count;
}

} // namespace lirane
