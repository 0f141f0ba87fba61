/*
 * Turns a path and a JSON body into an HTTP request, and the reply into parsed JSON or a
 * RequestFailure. post_json and get_json both end in exchange, which builds the request from the
 * stored endpoint, signs it when AWS credentials are set, sends it through the client's own
 * HttpClient, then checks transport, status and JSON in that order. The address is normalised once
 * at construction, and the later path and version handling relies on that form.
 */
#include "ModuleFolders/LLMRequester/ApiClient.h"

#include "Base/QuickJson.h"

namespace lirane {

namespace {

constexpr std::size_t MAX_QUOTED_BODY = 300;

// The service's own explanation of an error status, from the error shapes the vendors use.
std::string service_message(const std::string& body) {
    // Parsing with exceptions off gives a discarded value for HTML or plain text. That is neither
    // array nor object, so the code falls through to quoting the start of the body.
    const auto parsed = Json::parse(body, nullptr, false);
    const Json* error = &parsed;
    // An error wrapped in a list, such as [{"error":{"message":"quota"}}], is read from its first
    // element and gives "quota".
    if (parsed.is_array() && !parsed.empty()) {
        error = &parsed.front();
    }
    if (error->is_object()) {
        if (error->contains("error")) {
            const auto& inner = (*error)["error"];
            if (inner.is_string()) {
                return inner.get<std::string>();
            }
            if (inner.is_object() && inner.contains("message") && inner["message"].is_string()) {
                return inner["message"].get<std::string>();
            }
        }
        if (error->contains("message") && (*error)["message"].is_string()) {
            return (*error)["message"].get<std::string>();
        }
    }
    auto text = body.substr(0, MAX_QUOTED_BODY);
    return text.empty() ? "empty answer" : text;
}

struct UrlParts {
    std::string authority;
    std::string path;
};

UrlParts split_url(const std::string& url) {
    const auto scheme_end = url.find("://");
    const auto authority_start = scheme_end == std::string::npos ? 0 : scheme_end + 3;
    const auto path_start = url.find('/', authority_start);
    if (path_start == std::string::npos) {
        return {url.substr(authority_start), "/"};
    }
    return {url.substr(authority_start, path_start - authority_start), url.substr(path_start)};
}

std::string without_trailing_slash(std::string url) {
    while (url.ends_with('/')) {
        url.pop_back();
    }
    return url;
}

} // namespace

ApiClient::ApiClient(ApiEndpoint endpoint)
    : endpoint_(std::move(endpoint)), http_(std::make_unique<HttpClient>()) {
    endpoint_.base_url = without_trailing_slash(endpoint_.base_url);
}

std::string ApiClient::versioned_path(const std::string& version, const std::string& rest) const {
    return endpoint_.base_url.ends_with("/" + version) ? rest : "/" + version + rest;
}

Json ApiClient::post_json(const std::string& path, Json body,
                          std::chrono::milliseconds timeout) const {
    if (!endpoint_.extra_body.empty()) {
        // The true argument merges nested objects key by key. On a clash the extra body wins, and
        // arrays are replaced whole.
        body.update(endpoint_.extra_body, true);
    }
    return exchange("POST", path, dump_json_compact(body), timeout);
}

Json ApiClient::get_json(const std::string& path, std::chrono::milliseconds timeout) const {
    return exchange("GET", path, {}, timeout);
}

// Needs endpoint_.aws set and the method and body already in the request, because the signature
// covers both; neither may change afterwards.
void ApiClient::sign(HttpRequest& request, const std::string& path) const {
    const auto parts = split_url(endpoint_.base_url + path);
    const auto query_start = parts.path.find('?');
    const auto amz_date = SigV4Signer::amz_date_now();
    SignableRequest signable{
        request.method,
        parts.path.substr(0, query_start),
        query_start == std::string::npos ? "" : parts.path.substr(query_start + 1),
        {{"host", parts.authority}, {"content-type", "application/json"}, {"x-amz-date", amz_date}},
        request.body};
    // The header must carry the same time text that was signed, so it is taken once and used in
    // all three places.
    request.headers.push_back("X-Amz-Date: " + amz_date);
    request.headers.push_back("Authorization: " +
                              SigV4Signer::authorization(signable, *endpoint_.aws, amz_date));
}

Json ApiClient::exchange(const std::string& method, const std::string& path, std::string body,
                         std::chrono::milliseconds timeout) const {
    HttpRequest request;
    request.method = method;
    request.url = endpoint_.base_url + path;
    request.headers = endpoint_.headers;
    request.headers.push_back("Content-Type: application/json");
    request.headers.push_back("Accept: application/json");
    request.body = std::move(body);
    // A time-out set on the endpoint beats the one passed by the caller.
    request.timeout = endpoint_.timeout.value_or(timeout);
    if (endpoint_.aws) {
        sign(request, path);
    }

    HttpResponse response;
    try {
        response = http_->send(std::move(request));
    } catch (const HttpTransportError& e) {
        throw RequestFailure(std::string("no answer from ") +
                             split_url(endpoint_.base_url).authority + ": " + e.what());
    }
    // HttpClient does not follow redirects, so a 3xx status also ends here as a failure.
    if (response.status < 200 || response.status >= 300) {
        throw RequestFailure("HTTP " + std::to_string(response.status) + ": " +
                             service_message(response.body));
    }
    auto parsed = parse_json_or_discarded(response.body);
    if (parsed.is_discarded()) {
        throw RequestFailure("the answer is not valid JSON: " +
                             response.body.substr(0, MAX_QUOTED_BODY));
    }
    return parsed;
}

} // namespace lirane
