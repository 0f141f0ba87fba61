#pragma once

#include "Base/Json.h"

#include <chrono>
#include <string>
#include <vector>

namespace lirane {

// The model names a platform's service offers, for the model browser, asked the way the
// platform's protocol lists its models (the OpenAI-style `/models` listing or Gemini's).
class ModelList {
public:
    static constexpr std::chrono::seconds TIMEOUT{10};

    // Sorted, without repeats. Throws std::runtime_error with a message for the user when the
    // service cannot be asked or answers with an error; the message never holds a key.
    static std::vector<std::string> fetch(const std::string& tag, const Json& entry);

    // Where the OpenAI-style listing is asked: the address the platform's requests go to
    // (complete_service_address; local servers always get "/v1"), then "/models".
    static std::string listing_url(const std::string& tag, const Json& entry);
    // The first of the entry's keys (white space removed, split at commas); empty for none.
    static std::string first_key(const Json& entry);

    // The names in an OpenAI-style answer: the `id` (or else `model`) of each element of
    // `data`; for a bare list also its text elements. Anything else gives none.
    static std::vector<std::string> names_in_listing(const Json& answer);
    // The chat models of a Gemini `models` answer, without the "models/" prefix; speech,
    // image and live models are left out.
    static std::vector<std::string> names_in_gemini_listing(const Json& answer);

    static std::vector<std::string> sorted_unique(std::vector<std::string> names);
};

} // namespace lirane
