#include "ModuleFolders/TaskConfig/PlatformRun.h"

#include "ModuleFolders/LLMRequester/HttpClient.h"

namespace lirane {

int get_llama_cpp_slots_num(const std::string& endpoint, const std::string& api_key) {
    std::string base = endpoint;
    if (base.size() >= 3 && base.compare(base.size() - 3, 3, "/v1") == 0) {
        base.resize(base.size() - 3);
    }
    try {
        HttpClient client;
        HttpRequest request;
        request.method = "GET";
        request.url = base + "/slots";
        // A server started with a key refuses the listing without it.
        if (!api_key.empty() && api_key != PlatformRun::NO_KEY) {
            request.headers.push_back("Authorization: Bearer " + api_key);
        }
        // A server that does not answer quickly is treated like one without the listing.
        request.timeout = std::chrono::seconds(3);
        const auto response = client.send(std::move(request));
        if (response.status < 200 || response.status >= 300) {
            return -1;
        }
        const auto slots = Json::parse(response.body);
        return slots.is_array() && !slots.empty() ? static_cast<int>(slots.size()) : -1;
    } catch (const std::exception&) {
        return -1;
    }
}

} // namespace lirane
