/*
 * Asks a platform's service which models it offers and turns the answer into a sorted list of
 * names. The platform's protocol decides the way: one GET of an OpenAI-style listing, or a paged
 * Gemini listing through the shared client. Fetching is kept apart from reading the names out of
 * the JSON, so the readers work on any parsed answer without a network. Failures on either way are
 * thrown up to fetch, which masks the key in the text before passing it on.
 */
#include "ModuleFolders/Platforms/ModelList.h"

#include "Base/ApiKeys.h"
#include "Base/JsonFields.h"
#include "Base/ServiceAddress.h"
#include "ModuleFolders/LLMRequester/HttpClient.h"
#include "ModuleFolders/LLMRequester/LLMClientFactory.h"
#include "ModuleFolders/LLMRequester/VendorProtocol.h"
#include "ModuleFolders/SimpleExecutor/ApiTest.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace lirane {

namespace {

// Counted in bytes; it keeps an error short when a service answers with a whole HTML page.
constexpr std::size_t MAX_QUOTED_BODY = 200;
// Gemini pages its listing; a service that keeps handing out page tokens is cut off here.
constexpr int MAX_GEMINI_PAGES = 20;

// Adds at most one name per element: "id" is tried first, and "model" counts just when "id" gives
// no text. An element with neither adds nothing.
void add_name(std::vector<std::string>& names, const Json& element) {
    for (const char* field : {"id", "model"}) {
        auto name = string_or(element, field);
        if (!name.empty()) {
            names.push_back(std::move(name));
            return;
        }
    }
}

// The name must contain a known family and none of the excluded words, wherever they stand, and
// case matters. "models/gemini-pro" passes, while "models/gemini-pro-tts" is dropped for "tts" and
// "models/embedding-001" for lacking a family.
bool is_chat_model(const std::string& name) {
    const bool family =
        name.find("gemini") != std::string::npos || name.find("gemma") != std::string::npos;
    if (!family) {
        return false;
    }
    for (const char* excluded : {"native-audio", "image", "tts", "live"}) {
        if (name.find(excluded) != std::string::npos) {
            return false;
        }
    }
    return true;
}

std::vector<std::string> fetch_listing(const std::string& tag, const Json& entry) {
    HttpRequest request;
    request.method = "GET";
    request.url = ModelList::listing_url(tag, entry);
    request.timeout = ModelList::TIMEOUT;
    request.headers.push_back("Accept: application/json");
    const auto key = ModelList::first_key(entry);
    // With no key the header is left out altogether, since local servers need none.
    if (!key.empty()) {
        request.headers.push_back("Authorization: Bearer " + key);
    }
    HttpResponse response;
    try {
        response = HttpClient().send(request);
    } catch (const HttpTransportError& e) {
        throw std::runtime_error(std::string("no answer from the service: ") + e.what());
    }
    if (response.status < 200 || response.status >= 300) {
        throw std::runtime_error("HTTP " + std::to_string(response.status) + ": " +
                                 response.body.substr(0, MAX_QUOTED_BODY));
    }
    // The last argument turns parse exceptions off, so bad JSON comes back as a discarded value
    // and can be reported with the start of the body.
    const auto answer = Json::parse(response.body, nullptr, false);
    if (answer.is_discarded()) {
        throw std::runtime_error("the answer is not JSON: " +
                                 response.body.substr(0, MAX_QUOTED_BODY));
    }
    return ModelList::names_in_listing(answer);
}

std::vector<std::string> fetch_gemini(const std::string& tag, const Json& entry,
                                      const ClientRecipe& recipe) {
    // The client is made from this small config, not from the whole entry, so it is bound to the
    // first key alone even when the entry lists several.
    const Json platform_config{{"target_platform", tag},
                               {"api_url", string_or(entry, "api_url")},
                               {"api_key", ModelList::first_key(entry)}};
    const auto client = LLMClientFactory::instance().client(recipe, platform_config);
    std::vector<std::string> names;
    std::string page_token;
    // When the page limit is reached, the names gathered so far are returned without an error. At
    // 1000 names asked per page, 20 pages cover up to 20000 models.
    for (int page = 0; page < MAX_GEMINI_PAGES; ++page) {
        std::string query = "/models?pageSize=1000";
        if (!page_token.empty()) {
            query += "&pageToken=" + page_token;
        }
        // RequestFailure is a runtime_error whose text names the status and the service's
        // own message, never the key.
        const auto answer = client->get_json(
            client->versioned_path("v1beta", query),
            std::chrono::duration_cast<std::chrono::milliseconds>(ModelList::TIMEOUT));
        const auto found = ModelList::names_in_gemini_listing(answer);
        names.insert(names.end(), found.begin(), found.end());
        // An empty token marks the last page; any other token is sent with the next request.
        page_token = string_or(answer, "nextPageToken");
        if (page_token.empty()) {
            break;
        }
    }
    return names;
}

const VendorProtocol& vendor_of(const std::string& tag, const Json& entry) {
    return vendor_for(tag, string_or(entry, "api_format"));
}

} // namespace

std::string ModelList::listing_url(const std::string& tag, const Json& entry) {
    // Whether the server is local comes from the protocol description, not from the entry, while
    // "auto_complete" is the entry's own setting.
    return complete_service_address(string_or(entry, "api_url"), vendor_of(tag, entry).is_local,
                                    bool_or(entry, "auto_complete")) +
           "/models";
}

std::string ModelList::first_key(const Json& entry) {
    const auto keys = split_api_keys(string_or(entry, "api_key"));
    return keys.empty() ? std::string() : keys.front();
}

// Text elements count in a bare list but not inside "data": ["a", {"id": "b"}] gives a and b,
// while {"data": ["a", {"id": "b"}]} gives b alone. An unexpected shape gives an empty list, not
// an error. Order and repeats are kept; fetch sorts them out.
std::vector<std::string> ModelList::names_in_listing(const Json& answer) {
    std::vector<std::string> names;
    if (answer.is_object()) {
        const auto data = answer.find("data");
        if (data != answer.end() && data->is_array()) {
            for (const auto& element : *data) {
                if (element.is_object()) {
                    add_name(names, element);
                }
            }
        }
    } else if (answer.is_array()) {
        for (const auto& element : answer) {
            if (element.is_string() && !element.get_ref<const std::string&>().empty()) {
                names.push_back(element.get<std::string>());
            } else if (element.is_object()) {
                add_name(names, element);
            }
        }
    }
    return names;
}

std::vector<std::string> ModelList::names_in_gemini_listing(const Json& answer) {
    std::vector<std::string> names;
    // For anything but an object this is the end iterator, so the test below covers a wrong answer
    // type and a missing field alike.
    const auto models = answer.is_object() ? answer.find("models") : answer.end();
    if (models == answer.end() || !models->is_array()) {
        return names;
    }
    for (const auto& model : *models) {
        auto name = string_or(model, "name");
        if (!is_chat_model(name)) {
            continue;
        }
        // Cuts after the last slash, so "models/gemini-pro" becomes "gemini-pro"; a name without a
        // slash is kept whole.
        const auto slash = name.rfind('/');
        names.push_back(slash == std::string::npos ? name : name.substr(slash + 1));
    }
    return names;
}

std::vector<std::string> ModelList::sorted_unique(std::vector<std::string> names) {
    // std::unique drops just neighbouring repeats, so the sort must come first: b, a, b becomes a,
    // b, b and then a, b.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::vector<std::string> ModelList::fetch(const std::string& tag, const Json& entry) {
    try {
        const auto& vendor = vendor_of(tag, entry);
        switch (vendor.model_listing) {
        case ModelListing::GEMINI_MODELS:
            // The client recipe is dereferenced for this listing alone, so a description that
            // chooses it must have one set.
            return sorted_unique(fetch_gemini(tag, entry, *vendor.client));
        case ModelListing::OPENAI_MODELS:
            return sorted_unique(fetch_listing(tag, entry));
        case ModelListing::NONE:
            break;
        }
        // Thrown inside the try on purpose or not, it takes the same path through the handler
        // below as a failed request.
        throw std::runtime_error("this service offers no model list; enter the model's name");
    } catch (const std::exception& e) {
        // Some services quote the key they refused; the message is shown on screen.
        std::string message = e.what();
        const auto key = first_key(entry);
        const auto masked = ApiTest::masked_key(key);
        // An empty key skips the loop, because an empty search text is found at every position.
        // Each search resumes behind the inserted mask, so the loop ends even if the mask itself
        // contained the key.
        for (auto at = key.empty() ? std::string::npos : message.find(key); at != std::string::npos;
             at = message.find(key, at + masked.size())) {
            message.replace(at, key.size(), masked);
        }
        throw std::runtime_error(message);
    }
}

} // namespace lirane
