/*
 * Holds a built prompt back until the limiter admits its token count, then sends it with the next
 * key of the ring. The wait comes first, so a request that is given up takes no key and sends
 * nothing.
 */
#include "ModuleFolders/ChunkPipeline/RequestChannel.h"

#include "ModuleFolders/LLMRequester/LLMRequester.h"

#include <thread>

namespace lirane {

RequestChannel::RequestChannel(const PlatformRun& platform, std::chrono::seconds request_timeout,
                               RequestLimiter& limiter, std::function<bool()> stop_requested,
                               std::chrono::milliseconds limiter_retry)
    : platform_(platform), request_timeout_(request_timeout), limiter_(limiter),
      stop_requested_(std::move(stop_requested)), limiter_retry_(limiter_retry),
      keys_(platform.api_keys) {}

bool RequestChannel::wait_for_admission(std::size_t tokens) {
    const auto start = std::chrono::steady_clock::now();
    while (true) {
        if (stop_requested()) {
            return false;
        }
        // Tested before the limiter is asked, so a zero time-out gives up without asking. The
        // sleep below can carry the wait past the time-out by about one retry interval.
        if (std::chrono::steady_clock::now() - start >= request_timeout_) {
            return false;
        }
        if (limiter_.check_limiter(static_cast<double>(tokens))) {
            return true;
        }
        std::this_thread::sleep_for(limiter_retry_);
    }
}

std::optional<RequestResult> RequestChannel::send(const PromptParts& prompt, std::size_t tokens) {
    if (!wait_for_admission(tokens)) {
        return std::nullopt;
    }
    return LLMRequester().sent_request(prompt.messages, prompt.system,
                                       platform_.request_config_with(keys_.next()));
}

} // namespace lirane
