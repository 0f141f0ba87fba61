#pragma once

#include "Base/Json.h"
#include "ModuleFolders/LLMRequester/PlatformSettings.h"
#include "ModuleFolders/LLMRequester/RequestResult.h"

#include <functional>
#include <string>

namespace lirane {

// What every requester shares: the failure convention and the reading of answers.
namespace requester_support {

inline constexpr const char* REQUEST_FAILED = "请求任务错误 ... ";
inline constexpr const char* TRANSLATION_FAILED = "翻译任务错误 ... ";

// Runs `request` and turns any failure into a `skip` result and one error line that names
// the platform and what happened, with every credential masked. In debug mode a second line
// names the model, address and key (masked). Nothing escapes to the worker thread.
RequestResult guarded(const Json& platform_config, const char* log_prefix,
                      const std::function<RequestResult(const PlatformSettings&)>& request);

// The value at a JSON pointer ("/choices/0/message"); throws RequestFailure naming it when
// the answer lacks it.
const Json& required(const Json& answer, const std::string& pointer);
// The text at a JSON pointer; throws RequestFailure when it is absent or not a text.
std::string required_text(const Json& answer, const std::string& pointer);
// A token count; 0 when the service did not report it or reported something else.
long long token_count(const Json& answer, const std::string& pointer);

// The result of a request that went through.
RequestResult succeeded(std::string think, std::optional<std::string> content,
                        long long prompt_tokens, long long completion_tokens);

} // namespace requester_support

} // namespace lirane
