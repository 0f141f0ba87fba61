#include "ModuleFolders/LLMRequester/PlatformSettings.h"

#include "ModuleFolders/LLMRequester/ApiClient.h"

#include <algorithm>
#include <cmath>

namespace lirane {

namespace {

// Shorter secrets would be half shown by their last four characters.
constexpr std::size_t MIN_LENGTH_FOR_SUFFIX = 12;

[[noreturn]] void wrong_type(const char* key, const char* expected) {
    throw RequestFailure(std::string("platform setting '") + key + "' must be " + expected);
}

} // namespace

PlatformSettings::PlatformSettings(const Json& config) : config_(config) {
    if (!config_.is_object()) {
        throw RequestFailure("the platform settings are not a map");
    }
}

const Json* PlatformSettings::find(const char* key) const {
    const auto found = config_.find(key);
    return found == config_.end() || found->is_null() ? nullptr : &*found;
}

std::string PlatformSettings::text(const char* key, const std::string& fallback) const {
    const Json* value = find(key);
    if (!value) {
        return fallback;
    }
    if (!value->is_string()) {
        wrong_type(key, "a text");
    }
    return value->get<std::string>();
}

std::optional<double> PlatformSettings::number(const char* key) const {
    const Json* value = find(key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_number()) {
        wrong_type(key, "a number");
    }
    return value->get<double>();
}

double PlatformSettings::number_or(const char* key, double fallback) const {
    return number(key).value_or(fallback);
}

std::optional<long long> PlatformSettings::integer(const char* key) const {
    const auto value = number(key);
    if (!value) {
        return std::nullopt;
    }
    if (*value != std::floor(*value)) {
        wrong_type(key, "a whole number");
    }
    return static_cast<long long>(*value);
}

bool PlatformSettings::flag(const char* key) const {
    const Json* value = find(key);
    if (!value) {
        return false;
    }
    if (!value->is_boolean()) {
        wrong_type(key, "true or false");
    }
    return value->get<bool>();
}

Json PlatformSettings::extra_body() const {
    const Json* value = find("extra_body");
    if (!value) {
        return Json::object();
    }
    if (!value->is_object()) {
        wrong_type("extra_body", "a map");
    }
    return *value;
}

std::chrono::milliseconds PlatformSettings::timeout() const {
    const double seconds = number_or("request_timeout", DEFAULT_TIMEOUT_SECONDS);
    if (!(seconds > 0)) {
        wrong_type("request_timeout", "a positive number of seconds");
    }
    return std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
}

std::vector<std::string> PlatformSettings::secrets() const {
    std::vector<std::string> found;
    for (const char* key : {"api_key", "access_key", "secret_key"}) {
        const Json* value = find(key);
        if (value && value->is_string() && !value->get<std::string>().empty()) {
            found.push_back(value->get<std::string>());
        }
    }
    return found;
}

std::string mask_secret(const std::string& secret) {
    return secret.size() < MIN_LENGTH_FOR_SUFFIX ? "****"
                                                 : "****" + secret.substr(secret.size() - 4);
}

std::string redact(std::string text, const std::vector<std::string>& secrets) {
    // Longest first, so a secret that contains another is replaced whole.
    auto ordered = secrets;
    std::sort(ordered.begin(), ordered.end(),
              [](const auto& a, const auto& b) { return a.size() > b.size(); });
    for (const auto& secret : ordered) {
        if (secret.empty()) {
            continue;
        }
        const auto masked = mask_secret(secret);
        for (auto at = text.find(secret); at != std::string::npos;
             at = text.find(secret, at + masked.size())) {
            text.replace(at, secret.size(), masked);
        }
    }
    return text;
}

} // namespace lirane
