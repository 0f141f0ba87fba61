#pragma once

#include "Base/Json.h"

#include <functional>
#include <mutex>
#include <string>

namespace lirane {

// Paces the requests of one task: a minimum spacing from the requests-per-minute limit and a
// token bucket from the tokens-per-minute limit, shared by every worker of the task.
class RequestLimiter {
public:
    // Seconds, with fractions; the system clock unless a test supplies its own.
    using Clock = std::function<double()>;

    static constexpr double BUCKET_CAPACITY = 32000;

    explicit RequestLimiter(Clock clock = system_seconds);

    void set_limit(double tpm_limit, double rpm_limit);
    // Whether a request of that estimated size may go now; a true answer counts it. A refusal
    // by the bucket still takes the request slot.
    bool check_limiter(double tokens);

    // Estimated prompt size of a message list ({role, content, [name]} records) and a
    // system text, in cl100k_base tokens.
    static std::size_t calculate_tokens(const Json& messages, const Json& system);
    static std::size_t num_tokens_from_messages(const Json& messages);
    static std::size_t num_tokens_from_str(const Json& text);

    static double system_seconds();

private:
    Clock clock_;
    std::mutex mutex_;
    double max_tokens_ = BUCKET_CAPACITY;
    double remaining_tokens_ = BUCKET_CAPACITY;
    double tokens_rate_ = 0;
    double last_time_ = 0;
    double last_request_time_ = 0;
    double request_interval_ = 0;
};

} // namespace lirane
