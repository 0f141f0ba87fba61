#pragma once

#include "ModuleFolders/LLMRequester/RequestResult.h"
#include "ModuleFolders/PromptBuilder/PromptParts.h"
#include "ModuleFolders/RequestLimiter/RequestLimiter.h"
#include "ModuleFolders/TaskConfig/ApiKeyRing.h"
#include "ModuleFolders/TaskConfig/PlatformRun.h"

#include <chrono>
#include <functional>
#include <optional>

namespace lirane {

// The road from a built prompt to the platform's answer, shared by every chunk of a task or
// a job: the limiter's admission, the next key, the request.
class RequestChannel {
public:
    // How long a refused request waits before asking the limiter again.
    static constexpr std::chrono::milliseconds LIMITER_RETRY{1000};

    // `limiter` is set to the platform's limits by the owner. `stop_requested` is asked while
    // a request waits for admission.
    RequestChannel(const PlatformRun& platform, std::chrono::seconds request_timeout,
                   RequestLimiter& limiter, std::function<bool()> stop_requested,
                   std::chrono::milliseconds limiter_retry = LIMITER_RETRY);

    bool stop_requested() const { return stop_requested_ && stop_requested_(); }

    // Waits until the limiter admits a request of `tokens`, then sends it; nothing when the
    // wait was given up (a stop, or no admission within the request time-out). A failed
    // request is a result with `skip` set.
    std::optional<RequestResult> send(const PromptParts& prompt, std::size_t tokens);

    const PlatformRun& platform() const { return platform_; }

private:
    bool wait_for_admission(std::size_t tokens);

    const PlatformRun& platform_;
    std::chrono::seconds request_timeout_;
    RequestLimiter& limiter_;
    std::function<bool()> stop_requested_;
    std::chrono::milliseconds limiter_retry_;
    ApiKeyRing keys_;
};

} // namespace lirane
