#pragma once

#include "Base/Json.h"
#include "Base/VendorTraits.h"
#include "ModuleFolders/LLMRequester/ApiClient.h"
#include "ModuleFolders/LLMRequester/PlatformSettings.h"
#include "ModuleFolders/LLMRequester/RequestResult.h"

#include <span>
#include <string>
#include <string_view>

namespace lirane {

// One description per model vendor protocol: everything the program does differently for a
// vendor is read from here, so that adding a vendor means one new requester file with its
// description and one line in the registry (VendorRegistry.cpp).
//
// Layout, lowest module first:
// - Base/VendorTraits.h holds the plain traits (prompt flavour, placeholder style, thinking
//   style, model listing). Modules that act on a trait but must not depend on the requesters
//   (the text processor) take the trait value from their caller.
// - This header holds the description itself, with the parts that need the requester module:
//   the request function and the recipe of the client. Task configuration, the task executor
//   and the platform module already depend on the requesters and ask `vendor_for` directly.
// - Each vendor's requester file defines its description next to its requester; the
//   registry lists them. Behaviour special to one vendor (a model check inside a requester)
//   stays in that vendor's file.

// How the client of one kind is made: the vendor's part of the client factory.
struct ClientRecipe {
    // Clients of different kinds are never shared, even for the same address and key.
    std::string_view kind;
    // What tells two clients of this kind apart: the address and credentials it is bound to.
    std::string (*cache_key)(const PlatformSettings& settings);
    // Called once per cache key, when the first request needs the client.
    ApiEndpoint (*endpoint)(const PlatformSettings& settings);
};

using RequestFunction = RequestResult (*)(const Json& messages, const std::string& system_prompt,
                                          const Json& platform_config);

struct VendorProtocol {
    // The requester's name in logs and tests ("openai", "sakura", ...).
    std::string_view route;
    // The built-in platform served by this protocol.
    std::string_view tag;
    // The `api_format` that lets a user-made platform pick this protocol; empty when none can.
    std::string_view api_format;
    RequestFunction request;
    const ClientRecipe* client;
    PromptFlavour prompt_flavour;
    PlaceholderStyle placeholder_style;
    ThinkingStyle thinking;
    ModelListing model_listing;
    // A server on the user's machine: no key needed, its address always ends in "/v1", and
    // the number of parallel requests comes from its slots.
    bool is_local;
};

// The protocol of a platform. Built-in platforms are recognised by their tag alone (their
// stored format is ignored); user-made platforms ("custom_platform_...") by `api_format`.
// Every other platform speaks the OpenAI-compatible protocol.
const VendorProtocol& vendor_for(std::string_view tag, std::string_view api_format);
// The same for a per-request `platform_config` (`target_platform` and `api_format`).
const VendorProtocol& vendor_for(const Json& platform);

// Every described protocol, the OpenAI-compatible one last.
std::span<const VendorProtocol* const> vendor_protocols();

} // namespace lirane
