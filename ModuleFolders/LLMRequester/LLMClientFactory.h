#pragma once

#include "Base/Json.h"
#include "ModuleFolders/LLMRequester/ApiClient.h"

#include <functional>
#include <map>
#include <memory>
#include <shared_mutex>
#include <string>

namespace lirane {

// One client per service address and credential set for the whole process, so that all
// chunks sent with the same key share one connection pool. Each accessor takes a
// `platform_config`-shaped map; clients are created on first use and kept until exit.
class LLMClientFactory {
public:
    static LLMClientFactory& instance();

    std::shared_ptr<ApiClient> get_openai_client(const Json& platform_config);
    std::shared_ptr<ApiClient> get_openai_client_local(const Json& platform_config);
    std::shared_ptr<ApiClient> get_openai_client_sakura(const Json& platform_config);
    std::shared_ptr<ApiClient> get_anthropic_client(const Json& platform_config);
    std::shared_ptr<ApiClient> get_anthropic_bedrock(const Json& platform_config);
    std::shared_ptr<ApiClient> get_bedrock_runtime(const Json& platform_config);
    std::shared_ptr<ApiClient> get_cohere_client(const Json& platform_config);
    std::shared_ptr<ApiClient> get_google_client(const Json& platform_config);

    // The address of Bedrock in a region; `api_url`, when set, replaces it (a private
    // endpoint, or the mock server in tests).
    static std::string bedrock_url(const Json& platform_config);

private:
    LLMClientFactory() = default;

    std::shared_ptr<ApiClient> bearer_client(const std::string& kind, const Json& platform_config,
                                             const std::string& empty_key_replacement);
    std::shared_ptr<ApiClient> aws_client(const std::string& kind, const Json& platform_config);
    // Looks the key up under a shared lock; only a miss takes the exclusive lock, looks
    // again and creates the client, so two threads never create two clients for one key.
    std::shared_ptr<ApiClient> get_or_create(const std::string& key,
                                             const std::function<ApiEndpoint()>& make);

    std::shared_mutex mutex_;
    std::map<std::string, std::shared_ptr<ApiClient>> clients_;
};

} // namespace lirane
