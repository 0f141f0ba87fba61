#pragma once

#include "Base/Json.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace lirane {

// Typed reading of the per-request `platform_config`. An absent or null value takes the
// caller's default; a value of the wrong type is bad input and throws JsonFieldError naming
// the key, so a broken settings entry fails one request clearly instead of sending garbage.
class PlatformSettings {
public:
    static constexpr double DEFAULT_TIMEOUT_SECONDS = 60;

    explicit PlatformSettings(const Json& config);

    std::string text(const char* key, const std::string& fallback = "") const;
    std::optional<double> number(const char* key) const;
    double number_or(const char* key, double fallback) const;
    std::optional<long long> integer(const char* key) const;
    bool flag(const char* key) const;
    // `extra_body` as a map; empty when absent.
    Json extra_body() const;
    // `request_timeout` in seconds, 60 when absent.
    std::chrono::milliseconds timeout() const;

    std::string tag() const { return text("target_platform"); }
    std::string model() const { return text("model_name"); }
    // Every credential the map holds, for scrubbing texts before they reach a log.
    std::vector<std::string> secrets() const;

private:
    const Json& config_;
};

// A credential as it may be shown: at most its last four characters.
std::string mask_secret(const std::string& secret);
// The text with every occurrence of the secrets replaced by their masked form.
std::string redact(std::string text, const std::vector<std::string>& secrets);

} // namespace lirane
