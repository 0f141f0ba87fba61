/*
 * Hands out API clients that live until the process ends, one for each recipe kind and recipe key.
 * A request's settings become a key string, the shared map is searched with it, and only a miss
 * has the recipe build an endpoint for a new client.
 */
#include "ModuleFolders/LLMRequester/LLMClientFactory.h"

#include "ModuleFolders/LLMRequester/PlatformSettings.h"

#include <mutex>

namespace lirane {

LLMClientFactory& LLMClientFactory::instance() {
    static LLMClientFactory factory;
    return factory;
}

std::string LLMClientFactory::cache_key(std::initializer_list<std::string_view> parts) {
    std::string key;
    for (const auto part : parts) {
        key += part;
        // The mark follows each part, so ("ab", "c") and ("a", "bc") give different keys.
        key += '\x1f';
    }
    return key;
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

std::shared_ptr<ApiClient> LLMClientFactory::client(const ClientRecipe& recipe,
                                                    const Json& platform_config) {
    const PlatformSettings settings(platform_config);
    // The kind comes first, so two recipes with equal address and credentials still get separate
    // clients. The lambda may capture by reference because it runs, if at all, before this call
    // returns.
    return get_or_create(cache_key({recipe.kind, recipe.cache_key(settings)}),
                         [&] { return recipe.endpoint(settings); });
}

} // namespace lirane
