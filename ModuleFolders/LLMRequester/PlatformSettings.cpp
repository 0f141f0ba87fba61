/*
 * Reads typed values from one request's settings map and masks credentials in texts meant for
 * people. The typed getters pass the key and a common place name to the JSON field helpers, so an
 * error says which setting is wrong. The more specific readers, such as `integer` and `timeout`,
 * build on `number` and add their own range or form checks. `secrets` and `redact` work as a pair:
 * one collects the credentials, the other removes them from a text.
 */
#include "ModuleFolders/LLMRequester/PlatformSettings.h"

#include "Base/JsonFields.h"
#include "ModuleFolders/LLMRequester/ApiClient.h"

#include <algorithm>
#include <cmath>

namespace lirane {

namespace {

// Shorter secrets would be half shown by their last four characters.
constexpr std::size_t MIN_LENGTH_FOR_SUFFIX = 12;

// Names the place in the message of a bad value: "platform setting 'top_p' must be ...".
constexpr std::string_view WHERE = "platform setting";

} // namespace

// Only a reference is kept, so the map must outlive this object; do not construct it from a
// temporary that is used later.
PlatformSettings::PlatformSettings(const Json& config) : config_(config) {
    if (!config_.is_object()) {
        throw RequestFailure("the platform settings are not a map");
    }
}

std::string PlatformSettings::text(const char* key, const std::string& fallback) const {
    return optional_string(config_, key, WHERE, fallback);
}

std::optional<double> PlatformSettings::number(const char* key) const {
    return optional_number(config_, key, WHERE);
}

double PlatformSettings::number_or(const char* key, double fallback) const {
    return number(key).value_or(fallback);
}

std::optional<long long> PlatformSettings::integer(const char* key) const {
    const auto value = number(key);
    if (!value) {
        return std::nullopt;
    }
    // A value such as 3.0 passes and becomes 3, while 3.5 is refused instead of being cut to 3.
    if (*value != std::floor(*value)) {
        throw JsonFieldError(WHERE, key, "must be a whole number");
    }
    return static_cast<long long>(*value);
}

bool PlatformSettings::flag(const char* key) const {
    return optional_bool(config_, key, WHERE);
}

Json PlatformSettings::extra_body() const {
    return optional_object(config_, "extra_body", WHERE);
}

std::chrono::milliseconds PlatformSettings::timeout() const {
    const double seconds = number_or("request_timeout", DEFAULT_TIMEOUT_SECONDS);
    // Written as a negation so that NaN is refused as well as zero and negative numbers; `seconds
    // <= 0` would let NaN through.
    if (!(seconds > 0)) {
        throw JsonFieldError(WHERE, "request_timeout", "must be a positive number of seconds");
    }
    // Multiplying before the cast keeps fractions of a second: 2.5 becomes 2500 ms.
    return std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
}

std::vector<std::string> PlatformSettings::secrets() const {
    std::vector<std::string> found;
    // A new setting that holds a credential must be added to this list, or `redact` will not know
    // it.
    for (const char* key : {"api_key", "access_key", "secret_key"}) {
        auto value = string_or(config_, key);
        if (!value.empty()) {
            found.push_back(std::move(value));
        }
    }
    return found;
}

std::string mask_secret(const std::string& secret) {
    // A secret of 12 characters, "abcdefghijkl", is shown as "****ijkl"; one of 11 is shown as
    // "****" only.
    return secret.size() < MIN_LENGTH_FOR_SUFFIX ? "****"
                                                 : "****" + secret.substr(secret.size() - 4);
}

std::string redact(std::string text, const std::vector<std::string>& secrets) {
    // Longest first, so a secret that contains another is replaced whole.
    auto ordered = secrets;
    // With "abcd1234" and "abcd1234efghijkl", the shorter one first would leave "****efghijkl" and
    // the longer would no longer match. Longest first gives "****ijkl".
    std::sort(ordered.begin(), ordered.end(),
              [](const auto& a, const auto& b) { return a.size() > b.size(); });
    for (const auto& secret : ordered) {
        // An empty string is found at every position, so the loop below would keep inserting masks
        // without end.
        if (secret.empty()) {
            continue;
        }
        const auto masked = mask_secret(secret);
        // The search resumes behind the inserted mask. Starting again at the same place would
        // never finish for a secret such as "*", which its own mask contains.
        for (auto at = text.find(secret); at != std::string::npos;
             at = text.find(secret, at + masked.size())) {
            text.replace(at, secret.size(), masked);
        }
    }
    return text;
}

} // namespace lirane
