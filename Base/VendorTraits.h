#pragma once

#include <array>
#include <string_view>

namespace lirane {

// The plain traits of a model vendor's protocol that modules below the requesters act on.
// Each vendor states its traits once, in its description next to its requester
// (ModuleFolders/LLMRequester/VendorProtocol.h); the modules that act on a trait (the text
// processor, the prompt builders' callers, the model list) only know these values, never a
// vendor's name. They live here, in the lowest module, so that the text processor can take a
// placeholder style without depending on the requesters.

// Which prompt builder a translation chunk gets.
enum class PromptFlavour {
    STANDARD, // the full prompt: glossary, examples, context, chosen template
    LOCAL,    // the reduced prompt for small local models
    SAKURA,   // the fixed prompt Sakura translation models are trained on
};

// How codes inside a text are shown to the model: "[P1]", "[P2]", ... or "↓", "↓↓", ...
enum class PlaceholderStyle { BRACKETS, ARROWS };

// How a request asks the model to think when the platform's think switch is on.
enum class ThinkingStyle {
    NONE,             // the protocol has no way to ask; the switch has no effect
    REASONING_EFFORT, // `reasoning_effort` set to the think depth
    ENABLE_THINKING,  // `enable_thinking` set to the text "true"
    THINKING_BUDGET,  // the service's thinking configuration with `thinking_budget`
};

// The platform settings that ask a model to think.
inline constexpr std::array<std::string_view, 3> THINKING_FIELDS = {"think_switch", "think_depth",
                                                                    "thinking_budget"};

// Whether a request of this thinking style reads the thinking setting `field`: what the
// parameter page offers for a platform.
constexpr bool thinking_reads(ThinkingStyle style, std::string_view field) {
    if (field == "think_switch") {
        return style != ThinkingStyle::NONE;
    }
    if (field == "think_depth") {
        return style == ThinkingStyle::REASONING_EFFORT;
    }
    if (field == "thinking_budget") {
        return style == ThinkingStyle::THINKING_BUDGET;
    }
    return false;
}

// How the model browser asks a service for its models.
enum class ModelListing {
    NONE,          // the service offers no listing
    OPENAI_MODELS, // GET "/models" under the request address, bearer key
    GEMINI_MODELS, // the Gemini `models` listing, paged
};

} // namespace lirane
