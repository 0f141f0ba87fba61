#pragma once

#include "Base/Json.h"
#include "Base/VendorTraits.h"
#include "ModuleFolders/LLMRequester/ApiClient.h"
#include "ModuleFolders/LLMRequester/PlatformSettings.h"
#include "ModuleFolders/LLMRequester/RequestResult.h"

#include <string>
#include <string_view>

namespace lirane {

// The chat-completions protocol that the four OpenAI-compatible requesters share; each of
// them decides only which fields its service gets.
namespace openai_chat {

// The system message (when the prompt is non-empty) followed by the caller's messages.
Json messages_with_system(const Json& messages, const std::string& system_prompt);

// Sets `field` to the configured value when there is one and it differs from the service's
// own default, so that services which reject a field the user never set stay happy.
void put_unless_default(Json& body, const PlatformSettings& settings, const char* key,
                        double service_default);

// Asks for thinking in the way the vendor's service understands, when the think switch is on.
void put_thinking(Json& body, const PlatformSettings& settings, ThinkingStyle style);

// What stands in for a missing key on local servers, which accept any key but some proxies
// in front of them want one.
inline constexpr std::string_view LOCAL_EMPTY_KEY = "none_api_key";

// The parts of a bearer-key client: bound to `api_url` and the request's key, or
// `empty_key` when the request has none (no Authorization header when both are empty).
std::string bearer_cache_key(const PlatformSettings& settings, std::string_view empty_key);
ApiEndpoint bearer_endpoint(const PlatformSettings& settings, std::string_view empty_key);

// POSTs the body to "/chat/completions" (plus `query`) with the request's time-out.
Json send(const ApiClient& client, const Json& body, const PlatformSettings& settings,
          const std::string& query = "");

// The answer, the reasoning and the token counts of a chat completion. Reasoning comes from
// a "<think>...</think>" block in the content when there is one, else from
// `reasoning_content`.
RequestResult read_answer(const Json& answer);

} // namespace openai_chat

} // namespace lirane
