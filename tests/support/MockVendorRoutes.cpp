/*
 * Answers the chat, model list and slot requests of several model services, each in that service's
 * own JSON. Every POST route works in the same order: record the request, check the credentials,
 * check the body, play a transport fault, and only then build an answer from the last user text.
 * Recording comes first so that refused requests can be inspected too. The handlers share one copy
 * of the routes object, through which they reach the options and the server's callbacks. The
 * helpers before install() hold what the routes have in common: reading prompts, faults and error
 * shapes.
 */
#include "MockVendorRoutes.h"

#include "ModuleFolders/LLMRequester/SigV4Signer.h"

#include <httplib.h>

#include <memory>

namespace lirane::test {

namespace {

using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
using ErrorShape = std::function<Json(int status, const std::string& message)>;

constexpr const char* JSON_TYPE = "application/json";

// Returns nothing, so a handler can refuse a request in one statement with `return
// send_json(...)`.
void send_json(httplib::Response& response, int status, const Json& body) {
    response.status = status;
    response.set_content(body.dump(), JSON_TYPE);
}

// The text of a message's content in any vendor's form: a text, or a list of parts.
std::string content_text(const Json& content) {
    // Parts without a string `text`, such as images, are skipped and the rest joined without a
    // separator: the parts "a", an image and "b" give "ab". Content of another type gives an empty
    // text.
    if (content.is_string()) {
        return content.get<std::string>();
    }
    std::string text;
    if (content.is_array()) {
        for (const auto& part : content) {
            if (part.is_object() && part.contains("text") && part["text"].is_string()) {
                text += part["text"].get<std::string>();
            }
        }
    }
    return text;
}

// The last user message that holds a textarea (a "continue" after it asks for the same
// answer), else the last user message.
std::string last_user_text(const Json& messages, const char* content_key) {
    // `content_key` is "content" for most vendors and "parts" for Gemini. With a user message
    // holding a textarea and then "continue", the first is taken and the second passed over,
    // because the text already has a textarea and the candidate has none. Without any textarea the
    // condition holds each time, so the last user message wins. Messages without a role are
    // skipped.
    std::string text;
    for (const auto& message : messages) {
        if (message.is_object() && message.value("role", "") == "user" &&
            message.contains(content_key)) {
            auto candidate = content_text(message[content_key]);
            if (text.find("<textarea>") == std::string::npos ||
                candidate.find("<textarea>") != std::string::npos) {
                text = std::move(candidate);
            }
        }
    }
    return text;
}

// Plays the transport faults; returns false when the fault already answered.
bool transport_fault(MockFault fault, httplib::Response& response, const ErrorShape& error,
                     const std::function<void()>& slow_down) {
    // The caller must return at once on false, since the response is already filled. The faults
    // that change the answer's content fall to the default and return true; the route or
    // mock_answer() shapes them later.
    switch (fault) {
    case MockFault::TooManyRequests:
        send_json(response, 429, error(429, "Rate limit reached, retry later"));
        return false;
    case MockFault::ServerError:
        send_json(response, 500, error(500, "The server had an error"));
        return false;
    case MockFault::Malformed:
        // No status is set, so httplib sends its default of 200: the client sees a success whose
        // body breaks off inside the JSON.
        response.set_content("{\"choices\": [{\"message\": ", JSON_TYPE);
        return false;
    case MockFault::Reset:
        // Announces a body and breaks off before sending it.
        response.set_content_provider(
            1024, JSON_TYPE, [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
        return false;
    // Only delays: after the wait the route goes on and gives its normal answer. The wait blocks
    // the worker thread that handles the request.
    case MockFault::Slow:
        slow_down();
        return true;
    default:
        return true;
    }
}

Json parse_body(const httplib::Request& request) {
    // An empty or broken body becomes null rather than an exception, and the is_object() check at
    // the head of each route's validation then turns it into a 400.
    auto body = Json::parse(request.body, nullptr, false);
    return body.is_discarded() ? Json() : body;
}

// Claude models from Opus 4.1 and Sonnet 4.5 on refuse both sampling values at once.
bool sets_both_sampling_values(const Json& body) {
    // Presence alone counts, so a `top_p` of null beside a temperature is refused as well.
    return body.contains("temperature") && body.contains("top_p");
}
constexpr const char* BOTH_SAMPLING_VALUES =
    "`temperature` and `top_p` cannot both be specified for this model. Please use only one.";

Json openai_error(int status, const std::string& message) {
    // The exact codes are tested before the range: 429 gives the rate-limit type, 503 the server
    // type, and 400 falls through to the last one.
    const char* type = status == 401   ? "invalid_request_error"
                       : status == 429 ? "rate_limit_exceeded"
                       : status >= 500 ? "server_error"
                                       : "invalid_request_error";
    return {
        {"error", {{"message", message}, {"type", type}, {"param", nullptr}, {"code", nullptr}}}};
}

// Used for the Messages route only; Bedrock reports its errors through plain_error(), even for
// Anthropic bodies.
Json anthropic_error(int status, const std::string& message) {
    const char* type = status == 401   ? "authentication_error"
                       : status == 429 ? "rate_limit_error"
                       : status >= 500 ? "api_error"
                                       : "invalid_request_error";
    return {{"type", "error"}, {"error", {{"type", type}, {"message", message}}}};
}

Json gemini_error(int status, const std::string& message) {
    const char* state = status == 403   ? "PERMISSION_DENIED"
                        : status == 429 ? "RESOURCE_EXHAUSTED"
                        : status >= 500 ? "INTERNAL"
                                        : "INVALID_ARGUMENT";
    // The HTTP status is repeated as a number in `code`, beside the status name.
    return {{"error", {{"code", status}, {"message", message}, {"status", state}}}};
}

// Takes a status it does not use, so that it fits ErrorShape and can be handed to
// transport_fault(). Bedrock and Cohere use it.
Json plain_error(int, const std::string& message) {
    return {{"message", message}};
}

// Shared by the Messages route and Bedrock's invoke, which answer alike. `content` is built with
// Json::array because nested braces alone leave the library to choose between a list and an
// object.
Json anthropic_answer(const std::string& model, const std::string& user, const std::string& text,
                      MockFault fault) {
    Json answer{{"id", "msg_mock"},
                {"type", "message"},
                {"role", "assistant"},
                {"model", model},
                {"content", Json::array({{{"type", "text"}, {"text", text}}})},
                {"stop_reason", "end_turn"}};
    // The whole `usage` object is left out, not set to zero, so a client has to cope with the
    // missing key.
    if (fault != MockFault::NoUsage) {
        answer["usage"] = {{"input_tokens", mock_tokens(user)},
                           {"output_tokens", mock_tokens(text)}};
    }
    return answer;
}

} // namespace

void MockVendorRoutes::install() const {
    // The handlers run long after the caller's routes object is gone, so each holds a shared
    // pointer to this copy. httplib tries the routes of a method in the order they are added and
    // takes the first match; keep that in mind when adding a pattern that overlaps another.
    const auto self = std::make_shared<MockVendorRoutes>(*this);

    server.Post(R"(.*/chat/completions)", [self](const httplib::Request& request,
                                                 httplib::Response& response) {
        self->record("openai", request);
        const auto auth = request.get_header_value("Authorization");
        // "Bearer " has 7 characters, so a header of exactly that size carries no key.
        if (!auth.starts_with("Bearer ") || auth.size() == 7) {
            return send_json(response, 401, openai_error(401, "You didn't provide an API key."));
        }
        const auto body = parse_body(request);
        // is_object() must come first, because value() throws on anything but an object. The null
        // default makes a missing field fail the type check just like one of the wrong type.
        if (!body.is_object() || !body.value("model", Json()).is_string() ||
            !body.value("messages", Json()).is_array() || body["messages"].empty()) {
            return send_json(response, 400,
                             openai_error(400, "'model' and a non-empty 'messages' are required"));
        }
        const auto model = body["model"].get<std::string>();
        // Model and header are searched as one text, so a fault word works in either; the space
        // keeps a word from forming across the two.
        const auto fault = mock_fault(model + " " + auth);
        if (!transport_fault(fault, response, openai_error, self->slow_down)) {
            return;
        }
        const auto user = last_user_text(body["messages"], "content");
        // The threshold N lets a test drop a line only from long answers: with N = 3, an answer of
        // three lines stays whole and one of four loses its last.
        auto text = mock_answer(user, fault, drop_line_threshold(model + " " + auth));
        // All events are put together first and sent as one body. A text of 40 bytes gives chunks
        // of 16, 16 and 8, then the end marker; an empty text gives the marker alone. This branch
        // returns before the reasoning and usage code below, so those faults do not change a
        // streamed answer.
        if (body.value("stream", false)) {
            std::string events;
            for (std::size_t at = 0; at < text.size(); at += 16) {
                const Json chunk{
                    {"object", "chat.completion.chunk"},
                    {"choices",
                     Json::array({{{"index", 0}, {"delta", {{"content", text.substr(at, 16)}}}}})}};
                events += "data: " + chunk.dump() + "\n\n";
            }
            events += "data: [DONE]\n\n";
            response.set_content(events, "text/event-stream");
            return;
        }
        Json message{{"role", "assistant"}, {"content", text}};
        // The reasoning is added to the message only, so the token counts below still come from
        // the plain answer text.
        if (fault == MockFault::ThinkTags) {
            message["content"] = "<think>\n\nmock reasoning\n\nsecond thought\n</think>\n" + text;
        } else if (fault == MockFault::ReasoningField) {
            message["reasoning_content"] = "mock reasoning";
        }
        Json answer{
            {"id", "chatcmpl-mock"},
            {"object", "chat.completion"},
            {"model", model},
            {"choices",
             Json::array({{{"index", 0}, {"message", message}, {"finish_reason", "stop"}}})}};
        if (fault != MockFault::NoUsage) {
            answer["usage"] = {{"prompt_tokens", mock_tokens(user)},
                               {"completion_tokens", mock_tokens(text)}};
        }
        send_json(response, 200, answer);
    });

    // Must be added before the general model list below, whose pattern matches this path too and
    // would answer in the OpenAI shape.
    server.Get(
        R"(.*/v1beta/models)", [](const httplib::Request& request, httplib::Response& response) {
            // Either the header or the `key` query parameter will do, and for the parameter its
            // presence is enough.
            if (request.get_header_value("x-goog-api-key").empty() && !request.has_param("key")) {
                return send_json(response, 403, gemini_error(403, "API key not valid."));
            }
            // Speech, image, live and embedding models beside the chat ones, as the real
            // listing has them.
            send_json(response, 200,
                      {{"models", Json::array({{{"name", "models/gemini-2.5-flash"}},
                                               {{"name", "models/gemini-2.0-flash"}},
                                               {{"name", "models/gemini-2.5-flash-preview-tts"}},
                                               {{"name", "models/gemini-2.0-flash-live-001"}},
                                               {{"name", "models/gemini-2.0-flash-image"}},
                                               {{"name", "models/gemma-3-27b-it"}},
                                               {{"name", "models/embedding-001"}}})}});
        });

    // The model list: a key with a fault word fails like the chat route does; one name
    // comes twice and one only under `model`, as some OpenAI-compatible services answer.
    server.Get(
        R"(.*/models)", [self](const httplib::Request& request, httplib::Response& response) {
            // Recorded under a name of its own, so listing models does not replace the last
            // "openai" chat request.
            self->record("models", request);
            // A list request names no model, so a fault can only be picked through the key. No key
            // is demanded here: a request without one gets the list.
            const auto fault = mock_fault(request.get_header_value("Authorization"));
            if (!transport_fault(fault, response, openai_error, self->slow_down)) {
                return;
            }
            send_json(response, 200,
                      {{"object", "list"},
                       {"data", Json::array({{{"id", "mock-model"}, {"object", "model"}},
                                             {{"id", "mock-model-mini"}, {"object", "model"}},
                                             {{"id", "mock-model"}, {"object", "model"}},
                                             {{"model", "mock-model-large"}}})}});
        });

    // This route is neither recorded nor open to faults. Its refusal is written out here because,
    // unlike openai_error(), it carries a numeric `code`.
    server.Get("/slots", [self](const httplib::Request& request, httplib::Response& response) {
        const auto& key = self->options.slots_key;
        if (!key.empty() && request.get_header_value("Authorization") != "Bearer " + key) {
            return send_json(response, 401,
                             {{"error",
                               {{"code", 401},
                                {"message", "Invalid API Key"},
                                {"type", "authentication_error"}}}});
        }
        // Starts as an array, so a slot count of 0 is sent as an empty list and not as null.
        Json slots = Json::array();
        for (int i = 0; i < self->options.slot_count; ++i) {
            slots.push_back({{"id", i}, {"is_processing", false}});
        }
        send_json(response, 200, slots);
    });

    server.Post(R"(.*/v1/messages)", [self](const httplib::Request& request,
                                            httplib::Response& response) {
        self->record("anthropic", request);
        const auto key = request.get_header_value("x-api-key");
        if (key.empty()) {
            return send_json(response, 401, anthropic_error(401, "x-api-key header is required"));
        }
        // Only the presence of the version header is checked, not its value.
        if (request.get_header_value("anthropic-version").empty()) {
            return send_json(response, 400,
                             anthropic_error(400, "anthropic-version header is required"));
        }
        const auto body = parse_body(request);
        // `max_tokens` is required and must be a whole number: "1024" as a text or 10.5 is
        // refused.
        if (!body.is_object() || !body.value("model", Json()).is_string() ||
            !body.value("max_tokens", Json()).is_number_integer() ||
            !body.value("messages", Json()).is_array()) {
            return send_json(response, 400,
                             anthropic_error(400, "model, max_tokens and messages are required"));
        }
        // Tested before the faults, so a body with both values gets this 400 even when the model
        // name asks for another failure.
        if (sets_both_sampling_values(body)) {
            return send_json(response, 400, anthropic_error(400, BOTH_SAMPLING_VALUES));
        }
        const auto fault = mock_fault(body["model"].get<std::string>() + " " + key);
        if (!transport_fault(fault, response, anthropic_error, self->slow_down)) {
            return;
        }
        const auto user = last_user_text(body["messages"], "content");
        send_json(response, 200,
                  anthropic_answer(body["model"], user, mock_answer(user, fault), fault));
    });

    // One handler serves both operations, since they share the signing and the model in the path;
    // the second group of the pattern tells them apart. Unlike the other POST patterns, this one
    // allows no prefix before the path.
    server.Post(R"(/model/([^/]+)/(invoke|converse))", [self](const httplib::Request& request,
                                                              httplib::Response& response) {
        const auto model = SigV4Signer::uri_decode(request.matches[1]);
        const bool converse = request.matches[2] == "converse";
        self->record(converse ? "bedrock-converse" : "bedrock-invoke", request);
        std::string problem;
        // The check fills `problem` with the reason, which becomes the message. The kind of error
        // travels in the x-amzn-ErrorType header, as the body holds only a message.
        if (!self->check_aws(request, problem)) {
            response.set_header("x-amzn-ErrorType", "UnrecognizedClientException");
            return send_json(response, 403, plain_error(403, problem));
        }
        const auto body = parse_body(request);
        // Converse needs just the messages, while invoke takes an Anthropic body, with its version
        // in the body instead of a header.
        const bool valid = converse ? body.is_object() && body.value("messages", Json()).is_array()
                                    : body.is_object() &&
                                          body.value("anthropic_version", Json()).is_string() &&
                                          body.value("max_tokens", Json()).is_number_integer() &&
                                          body.value("messages", Json()).is_array();
        if (!valid) {
            response.set_header("x-amzn-ErrorType", "ValidationException");
            return send_json(response, 400, plain_error(400, "Malformed input request"));
        }
        // Applies to invoke only, whose body has the sampling values at the top level, where the
        // helper looks.
        if (!converse && sets_both_sampling_values(body)) {
            response.set_header("x-amzn-ErrorType", "ValidationException");
            return send_json(response, 400, plain_error(400, BOTH_SAMPLING_VALUES));
        }
        // Only the model name can pick a fault here, as the Authorization header holds a signature
        // and not a key.
        const auto fault = mock_fault(model);
        if (!transport_fault(fault, response, plain_error, self->slow_down)) {
            return;
        }
        const auto user = last_user_text(body["messages"], "content");
        const auto text = mock_answer(user, fault);
        if (!converse) {
            return send_json(response, 200, anthropic_answer(model, user, text, fault));
        }
        // Converse has its own answer shape, with a total that must stay the sum of the other two:
        // 10 input and 5 output tokens give 15.
        send_json(
            response, 200,
            {{"output",
              {{"message", {{"role", "assistant"}, {"content", Json::array({{{"text", text}}})}}}}},
             {"stopReason", "end_turn"},
             {"usage",
              {{"inputTokens", mock_tokens(user)},
               {"outputTokens", mock_tokens(text)},
               {"totalTokens", mock_tokens(user) + mock_tokens(text)}}}});
    });

    // The group stops at a colon, so "models/gemini-2.5-flash:generateContent" gives
    // "gemini-2.5-flash" as the model.
    server.Post(R"(.*/models/([^/:]+):generateContent)", [self](const httplib::Request& request,
                                                                httplib::Response& response) {
        self->record("gemini", request);
        // Here the key must come in the header; the query parameter that the model list accepts is
        // not looked at.
        const auto key = request.get_header_value("x-goog-api-key");
        if (key.empty()) {
            return send_json(response, 403, gemini_error(403, "API key not valid."));
        }
        const auto body = parse_body(request);
        if (!body.is_object() || !body.value("contents", Json()).is_array() ||
            body["contents"].empty()) {
            return send_json(response, 400, gemini_error(400, "contents is not specified"));
        }
        const auto fault = mock_fault(request.matches[1].str() + " " + key);
        if (!transport_fault(fault, response, gemini_error, self->slow_down)) {
            return;
        }
        // A blocked prompt is still a 200, with a reason and no `candidates` key, so a client
        // cannot detect it by the status. transport_fault() lets this fault through, and it has to
        // be handled before an answer is built.
        if (fault == MockFault::Blocked) {
            return send_json(response, 200, {{"promptFeedback", {{"blockReason", "SAFETY"}}}});
        }
        const auto user = last_user_text(body["contents"], "parts");
        const auto text = mock_answer(user, fault);
        Json parts = Json::array();
        const Json::json_pointer thoughts("/generationConfig/thinkingConfig/includeThoughts");
        // contains() gives false when any level of the path is missing, which keeps at() from
        // throwing. Only the boolean true switches the thoughts on.
        if (body.contains(thoughts) && body.at(thoughts) == true) {
            // The thought goes before the answer, so a client that reads the first part without
            // looking at its `thought` mark gets the wrong text.
            parts.push_back({{"text", "mock thought"}, {"thought", true}});
        }
        parts.push_back({{"text", text}});
        send_json(response, 200,
                  {{"candidates", Json::array({{{"content", {{"role", "model"}, {"parts", parts}}},
                                                {"finishReason", "STOP"}}})},
                   {"usageMetadata",
                    {{"promptTokenCount", mock_tokens(user)},
                     {"candidatesTokenCount", mock_tokens(text)}}}});
    });

    server.Post(R"(.*/v2/chat)", [self](const httplib::Request& request,
                                        httplib::Response& response) {
        self->record("cohere", request);
        const auto auth = request.get_header_value("Authorization");
        if (!auth.starts_with("Bearer ") || auth.size() == 7) {
            return send_json(response, 401, plain_error(401, "no api key supplied"));
        }
        const auto body = parse_body(request);
        if (!body.is_object() || !body.value("model", Json()).is_string() ||
            !body.value("messages", Json()).is_array()) {
            return send_json(response, 400, plain_error(400, "model and messages are required"));
        }
        // As in the OpenAI route, the fault word may stand in the model name or in the key.
        const auto fault = mock_fault(body["model"].get<std::string>() + " " + auth);
        if (!transport_fault(fault, response, plain_error, self->slow_down)) {
            return;
        }
        const auto user = last_user_text(body["messages"], "content");
        const auto text = mock_answer(user, fault);
        // The content is a list of typed parts, and the counts sit one level deeper than
        // elsewhere, under `usage.tokens`.
        send_json(
            response, 200,
            {{"id", "cohere-mock"},
             {"finish_reason", "COMPLETE"},
             {"message",
              {{"role", "assistant"},
               {"content", Json::array({{{"type", "text"}, {"text", text}}})}}},
             {"usage",
              {{"tokens",
                {{"input_tokens", mock_tokens(user)}, {"output_tokens", mock_tokens(text)}}}}}});
    });
}

} // namespace lirane::test
