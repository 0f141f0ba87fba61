/*
 * Translates a role-based message list into a Gemini generateContent call and splits the reply
 * into reasoning and answer text. The protocol record leads through a free function to
 * request_google, which checks the model, gets a client through the CLIENT recipe, builds the body
 * with gemini_body, posts it and hands the reply to read_answer. Extra body fields from the
 * settings are not added here: they live in the client's endpoint and are merged by ApiClient just
 * before sending.
 */
#include "ModuleFolders/LLMRequester/GoogleRequester.h"

#include "ModuleFolders/LLMRequester/LLMClientFactory.h"
#include "ModuleFolders/LLMRequester/RequesterSupport.h"

namespace lirane {

namespace {

constexpr int GEMINI_25_MAX_OUTPUT_TOKENS = 65536;
constexpr int MAX_OUTPUT_TOKENS = 8192;
// Gemini has no wait of its own; this only guards against a connection that never answers.
constexpr std::chrono::minutes GEMINI_TIMEOUT{10};
// Translating fiction trips the default filters on harmless text.
constexpr const char* HARM_CATEGORIES[] = {"HARM_CATEGORY_HARASSMENT", "HARM_CATEGORY_HATE_SPEECH",
                                           "HARM_CATEGORY_SEXUALLY_EXPLICIT",
                                           "HARM_CATEGORY_DANGEROUS_CONTENT"};
constexpr const char* DEFAULT_URL = "https://generativelanguage.googleapis.com";

// The extra body is merged into every request by the client, so it is part of what the
// client is bound to; sorted keys, so that equal maps written in another order share one.
std::string client_key(const PlatformSettings& settings) {
    // Dumping through nlohmann::json, whose objects are sorted by key, makes {"b":1,"a":2} and
    // {"a":2,"b":1} produce the same text.
    const auto extra_body = settings.extra_body();
    return LLMClientFactory::cache_key(
        {settings.text("api_key"), settings.text("api_url"),
         extra_body.empty() ? "" : nlohmann::json(extra_body).dump()});
}

ApiEndpoint client_endpoint(const PlatformSettings& settings) {
    const auto url = settings.text("api_url");
    // The two empty fields mean no AWS signing and no client time-out, so the GEMINI_TIMEOUT
    // passed with each request applies. The extra body can override what gemini_body writes, for
    // example a single generationConfig field, without dropping its neighbours.
    return ApiEndpoint{url.empty() ? DEFAULT_URL : url,
                       {"x-goog-api-key: " + settings.text("api_key")},
                       {},
                       {},
                       settings.extra_body()};
}

constinit const ClientRecipe CLIENT{"google", client_key, client_endpoint};

RequestResult request(const Json& messages, const std::string& system_prompt,
                      const Json& platform_config) {
    return GoogleRequester().request_google(messages, system_prompt, platform_config);
}

Json gemini_body(const Json& messages, const std::string& system_prompt,
                 const PlatformSettings& settings) {
    // Iterating over a JSON object would visit its values, and over a plain string the string
    // itself, so the type is checked before the loop.
    if (!messages.is_array()) {
        throw RequestFailure("the message list is not a list");
    }
    Json contents = Json::array();
    for (const auto& message : messages) {
        const auto role = message.at("role").get<std::string>();
        // System messages are dropped from the list because Gemini contents hold only the
        // conversation; the prompt travels separately as systemInstruction.
        if (role == "system") {
            continue;
        }
        // Gemini calls the assistant's role "model". The extra braces around "text" matter: they
        // make each part an object, {"text": ...}, where one pair fewer would make it a
        // two-element array.
        contents.push_back({{"role", role == "assistant" ? "model" : role},
                            {"parts", Json::array({{{"text", message.at("content")}}})}});
    }
    // The output limit goes by the start of the model name: "gemini-2.5-pro" gets 65536 and
    // "gemini-2.0-flash" gets 8192.
    Json generation{{"maxOutputTokens", settings.model().starts_with("gemini-2.5")
                                            ? GEMINI_25_MAX_OUTPUT_TOKENS
                                            : MAX_OUTPUT_TOKENS},
                    {"temperature", settings.number_or("temperature", 1.0)},
                    {"topP", settings.number_or("top_p", 1.0)}};
    if (settings.flag("think_switch")) {
        // Asking for thoughts makes the reply carry parts marked as thought, which read_answer
        // separates from the answer.
        Json thinking{{"includeThoughts", true}};
        // Without a budget in the settings the field stays out, and the choice is left to the
        // service.
        if (const auto budget = settings.integer("thinking_budget")) {
            thinking["thinkingBudget"] = *budget;
        }
        generation["thinkingConfig"] = std::move(thinking);
    }
    Json safety = Json::array();
    for (const char* category : HARM_CATEGORIES) {
        safety.push_back({{"category", category}, {"threshold", "BLOCK_NONE"}});
    }
    Json body{{"contents", std::move(contents)},
              {"generationConfig", std::move(generation)},
              {"safetySettings", std::move(safety)}};
    // An empty prompt leaves the field out altogether instead of sending an instruction with blank
    // text.
    if (!system_prompt.empty()) {
        body["systemInstruction"] = {{"parts", Json::array({{{"text", system_prompt}}})}};
    }
    return body;
}

// Thought parts go to the reasoning, the others to the answer. A blocked answer has no
// candidate and therefore no text at all.
RequestResult read_answer(const Json& answer) {
    using namespace requester_support;
    std::string think;
    // Unset and empty differ: unset means the reply had no parts at all, while "" means there were
    // parts but none held answer text.
    std::optional<std::string> text;
    const Json::json_pointer parts_path("/candidates/0/content/parts");
    if (answer.contains(parts_path) && answer.at(parts_path).is_array() &&
        !answer.at(parts_path).empty()) {
        text = "";
        // Parts are joined in order with nothing between them. A thought "a" followed by plain
        // parts "b" and "c" gives reasoning "a" and answer "bc".
        for (const auto& part : answer.at(parts_path)) {
            const auto found = part.find("text");
            // Parts of other kinds have no text and are skipped. Passing this test also proves the
            // part is an object, which the value() call below requires.
            if (found == part.end() || !found->is_string() || found->empty()) {
                continue;
            }
            if (part.value("thought", false)) {
                think += found->get<std::string>();
            } else {
                *text += found->get<std::string>();
            }
        }
    }
    return succeeded(std::move(think), std::move(text),
                     token_count(answer, "/usageMetadata/promptTokenCount"),
                     token_count(answer, "/usageMetadata/candidatesTokenCount"));
}

} // namespace

RequestResult GoogleRequester::request_google(const Json& messages,
                                              const std::string& system_prompt,
                                              const Json& platform_config) const {
    return requester_support::guarded(
        platform_config, requester_support::REQUEST_FAILED, [&](const PlatformSettings& settings) {
            // Checked early because the model name is part of the URL; an empty one would give
            // "/models/:generateContent".
            if (settings.model().empty()) {
                throw RequestFailure("no model is set");
            }
            const auto client = LLMClientFactory::instance().client(CLIENT, platform_config);
            // An address already ending in "/v1beta" is not given the version twice.
            const auto path = client->versioned_path("v1beta", "/models/" + settings.model() +
                                                                   ":generateContent");
            return read_answer(client->post_json(
                path, gemini_body(messages, system_prompt, settings), GEMINI_TIMEOUT));
        });
}

constinit const VendorProtocol GOOGLE_PROTOCOL{
    .route = "google",
    .tag = "google",
    .api_format = "Google",
    .request = request,
    .client = &CLIENT,
    .prompt_flavour = PromptFlavour::STANDARD,
    .placeholder_style = PlaceholderStyle::BRACKETS,
    .thinking = ThinkingStyle::THINKING_BUDGET,
    .model_listing = ModelListing::GEMINI_MODELS,
    .is_local = false,
};

} // namespace lirane
