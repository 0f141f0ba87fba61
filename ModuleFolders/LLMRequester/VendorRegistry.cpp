/*
 * Chooses the protocol description that serves a platform. Both lookups end in one walk over a
 * fixed table of pointers, where the first match wins and the OpenAI-compatible description is the
 * fallback. The table lives as long as the program, so callers may keep the span it is handed out
 * as.
 */
#include "ModuleFolders/LLMRequester/VendorProtocol.h"

#include "ModuleFolders/LLMRequester/AmazonbedrockRequester.h"
#include "ModuleFolders/LLMRequester/AnthropicRequester.h"
#include "ModuleFolders/LLMRequester/CohereRequester.h"
#include "ModuleFolders/LLMRequester/DashscopeRequester.h"
#include "ModuleFolders/LLMRequester/GoogleRequester.h"
#include "ModuleFolders/LLMRequester/LocalLLMRequester.h"
#include "ModuleFolders/LLMRequester/OpenaiRequester.h"
#include "ModuleFolders/LLMRequester/SakuraRequester.h"

#include <array>

namespace lirane {

namespace {

constexpr std::string_view CUSTOM_PREFIX = "custom_platform_";

// The OpenAI-compatible protocol comes last: it serves every platform no other one claims.
const auto PROTOCOLS = std::to_array<const VendorProtocol*>({
    &SAKURA_PROTOCOL,
    &LOCAL_LLM_PROTOCOL,
    &COHERE_PROTOCOL,
    &GOOGLE_PROTOCOL,
    &ANTHROPIC_PROTOCOL,
    &AMAZON_BEDROCK_PROTOCOL,
    &DASHSCOPE_PROTOCOL,
    &OPENAI_PROTOCOL,
});

// The view points into platform itself, so it must not outlive that object. A non-object, a
// missing field or a value that is not text gives an empty view.
std::string_view text_at(const Json& platform, const char* field) {
    const auto found = platform.is_object() ? platform.find(field) : platform.end();
    return found != platform.end() && found->is_string()
               ? std::string_view(found->get_ref<const std::string&>())
               : std::string_view();
}

} // namespace

const VendorProtocol& vendor_for(std::string_view tag, std::string_view api_format) {
    const bool custom = tag.starts_with(CUSTOM_PREFIX);
    for (const VendorProtocol* protocol : PROTOCOLS) {
        // Without the test for an empty format, a custom platform with no format set would match
        // the first description that offers none, instead of reaching the fallback.
        if (protocol->tag == tag ||
            (custom && !protocol->api_format.empty() && protocol->api_format == api_format)) {
            return *protocol;
        }
    }
    return OPENAI_PROTOCOL;
}

const VendorProtocol& vendor_for(const Json& platform) {
    return vendor_for(text_at(platform, "target_platform"), text_at(platform, "api_format"));
}

std::span<const VendorProtocol* const> vendor_protocols() {
    return PROTOCOLS;
}

} // namespace lirane
