#include "ModuleFolders/LLMRequester/LLMClientFactory.h"

#include "ModuleFolders/LLMRequester/PlatformSettings.h"

#include <mutex>

namespace lirane {

namespace {

constexpr const char* ANTHROPIC_URL = "https://api.anthropic.com";
constexpr const char* ANTHROPIC_VERSION = "2023-06-01";
constexpr const char* COHERE_URL = "https://api.cohere.com";
constexpr const char* GEMINI_URL = "https://generativelanguage.googleapis.com";
// Bedrock signs requests of its runtime endpoint under this service name.
constexpr const char* BEDROCK_SIGNING_NAME = "bedrock";
constexpr const char* LOCAL_EMPTY_KEY = "none_api_key";

// Parts of a cache key are joined with a character that no address or key contains.
std::string cache_key(std::initializer_list<std::string> parts) {
    std::string key;
    for (const auto& part : parts) {
        key += part;
        key += '\x1f';
    }
    return key;
}

} // namespace

LLMClientFactory& LLMClientFactory::instance() {
    static LLMClientFactory factory;
    return factory;
}

std::shared_ptr<ApiClient>
LLMClientFactory::get_or_create(const std::string& key, const std::function<ApiEndpoint()>& make) {
    {
        std::shared_lock lock(mutex_);
        if (const auto found = clients_.find(key); found != clients_.end()) {
            return found->second;
        }
    }
    std::unique_lock lock(mutex_);
    auto& client = clients_[key];
    if (!client) {
        client = std::make_shared<ApiClient>(make());
    }
    return client;
}

std::shared_ptr<ApiClient> LLMClientFactory::bearer_client(const std::string& kind,
                                                           const Json& platform_config,
                                                           const std::string& empty_key) {
    const PlatformSettings settings(platform_config);
    const auto url = settings.text("api_url");
    auto key = settings.text("api_key");
    if (key.empty()) {
        key = empty_key;
    }
    return get_or_create(cache_key({kind, url, key}), [&] {
        ApiEndpoint endpoint{url, {}, {}, {}, Json::object()};
        if (!key.empty()) {
            endpoint.headers.push_back("Authorization: Bearer " + key);
        }
        return endpoint;
    });
}

std::shared_ptr<ApiClient> LLMClientFactory::get_openai_client(const Json& platform_config) {
    return bearer_client("openai", platform_config, "");
}

std::shared_ptr<ApiClient> LLMClientFactory::get_openai_client_local(const Json& platform_config) {
    return bearer_client("local", platform_config, LOCAL_EMPTY_KEY);
}

std::shared_ptr<ApiClient> LLMClientFactory::get_openai_client_sakura(const Json& platform_config) {
    return bearer_client("sakura", platform_config, LOCAL_EMPTY_KEY);
}

std::shared_ptr<ApiClient> LLMClientFactory::get_anthropic_client(const Json& platform_config) {
    const PlatformSettings settings(platform_config);
    const auto url = settings.text("api_url", ANTHROPIC_URL);
    const auto key = settings.text("api_key");
    return get_or_create(cache_key({"anthropic", url, key}), [&] {
        return ApiEndpoint{
            url.empty() ? ANTHROPIC_URL : url,
            {"x-api-key: " + key, std::string("anthropic-version: ") + ANTHROPIC_VERSION},
            {},
            {},
            Json::object()};
    });
}

std::string LLMClientFactory::bedrock_url(const Json& platform_config) {
    const PlatformSettings settings(platform_config);
    const auto url = settings.text("api_url");
    return url.empty() ? "https://bedrock-runtime." + settings.text("region") + ".amazonaws.com"
                       : url;
}

std::shared_ptr<ApiClient> LLMClientFactory::aws_client(const std::string& kind,
                                                        const Json& platform_config) {
    const PlatformSettings settings(platform_config);
    const auto region = settings.text("region");
    const auto access_key = settings.text("access_key");
    const auto secret_key = settings.text("secret_key");
    const auto url = bedrock_url(platform_config);
    return get_or_create(cache_key({kind, region, access_key, secret_key, url}), [&] {
        return ApiEndpoint{url,
                           {},
                           AwsCredentials{access_key, secret_key, region, BEDROCK_SIGNING_NAME},
                           {},
                           Json::object()};
    });
}

std::shared_ptr<ApiClient> LLMClientFactory::get_anthropic_bedrock(const Json& platform_config) {
    return aws_client("anthropic_bedrock", platform_config);
}

std::shared_ptr<ApiClient> LLMClientFactory::get_bedrock_runtime(const Json& platform_config) {
    return aws_client("bedrock_runtime", platform_config);
}

std::shared_ptr<ApiClient> LLMClientFactory::get_cohere_client(const Json& platform_config) {
    const PlatformSettings settings(platform_config);
    const auto url = settings.text("api_url");
    const auto key = settings.text("api_key");
    // The time-out belongs to the client: the first request's value stays with it.
    const auto timeout = settings.timeout();
    return get_or_create(cache_key({"cohere", url, key}), [&] {
        return ApiEndpoint{url.empty() ? COHERE_URL : url,
                           {"Authorization: Bearer " + key},
                           {},
                           timeout,
                           Json::object()};
    });
}

std::shared_ptr<ApiClient> LLMClientFactory::get_google_client(const Json& platform_config) {
    const PlatformSettings settings(platform_config);
    const auto url = settings.text("api_url");
    const auto key = settings.text("api_key");
    const auto extra_body = settings.extra_body();
    // Sorted keys, so that equal maps written in a different order share one client.
    const auto serialised = extra_body.empty() ? "" : nlohmann::json(extra_body).dump();
    return get_or_create(cache_key({"google", key, url, serialised}), [&] {
        return ApiEndpoint{
            url.empty() ? GEMINI_URL : url, {"x-goog-api-key: " + key}, {}, {}, extra_body};
    });
}

} // namespace lirane
