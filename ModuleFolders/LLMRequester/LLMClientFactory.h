#pragma once

#include "Base/Json.h"
#include "ModuleFolders/LLMRequester/ApiClient.h"
#include "ModuleFolders/LLMRequester/VendorProtocol.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>

namespace lirane {

// One client per service address and credential set for the whole process, so that all
// chunks sent with the same key share one connection pool. What a client is bound to comes
// from the vendor's recipe (VendorProtocol.h); clients are created on first use and kept
// until exit.
class LLMClientFactory {
public:
    static LLMClientFactory& instance();

    // The client of the recipe's kind for a `platform_config`-shaped map.
    std::shared_ptr<ApiClient> client(const ClientRecipe& recipe, const Json& platform_config);

    // Joins the parts of a recipe's cache key with a character no address or key contains.
    static std::string cache_key(std::initializer_list<std::string_view> parts);

private:
    LLMClientFactory() = default;

    // Looks the key up under a shared lock; only a miss takes the exclusive lock, looks
    // again and creates the client, so two threads never create two clients for one key.
    std::shared_ptr<ApiClient> get_or_create(const std::string& key,
                                             const std::function<ApiEndpoint()>& make);

    std::shared_mutex mutex_;
    std::map<std::string, std::shared_ptr<ApiClient>> clients_;
};

} // namespace lirane
