#pragma once

#include <cstdint>
#include <string>

namespace lirane {

// How much of a file's text the language detector gave to one language: the readers count
// it, the cache keeps it per file, and a task picks a file's source language from it.
struct LanguageStat {
    std::string code;
    std::int64_t count = 0;
    double confidence = 0.0;
    bool operator==(const LanguageStat&) const = default;
};

} // namespace lirane
