#pragma once

#include "Base/Json.h"
#include "ModuleFolders/LLMRequester/HttpClient.h"
#include "ModuleFolders/LLMRequester/SigV4Signer.h"

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace lirane {

// A request that got no usable answer: transport failure, error status, unreadable JSON,
// missing fields. The message says what happened; it never holds a credential.
struct RequestFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What a client is bound to: one service address and one credential set.
struct ApiEndpoint {
    std::string base_url;
    std::vector<std::string> headers;  // sent with every request: keys, API version
    std::optional<AwsCredentials> aws; // every request signed with SigV4 when set
    // A time-out of the client that replaces the one of each request (Cohere's client).
    std::optional<std::chrono::milliseconds> timeout;
    Json extra_body = Json::object(); // merged into every body (the Gemini client)
};

// A model service client: JSON in, JSON out, over its own pooled connection set.
class ApiClient {
public:
    explicit ApiClient(ApiEndpoint endpoint);

    // POSTs `body` to the base address followed by `path` (which may carry a query) and
    // returns the parsed answer. Throws RequestFailure for anything but a JSON answer with
    // a 2xx status; the message carries the status and the service's own error message.
    Json post_json(const std::string& path, Json body, std::chrono::milliseconds timeout) const;
    Json get_json(const std::string& path, std::chrono::milliseconds timeout) const;

    // `rest` under the API version, unless the base address already ends with that version
    // (users often paste "https://host/v1" where the service's client expects "https://host").
    std::string versioned_path(const std::string& version, const std::string& rest) const;

    const ApiEndpoint& endpoint() const { return endpoint_; }

private:
    Json exchange(const std::string& method, const std::string& path, std::string body,
                  std::chrono::milliseconds timeout) const;
    void sign(HttpRequest& request, const std::string& path) const;

    ApiEndpoint endpoint_;
    std::unique_ptr<HttpClient> http_;
};

} // namespace lirane
