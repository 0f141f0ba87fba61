/*
 * Paces requests and estimates their size in tokens. calculate_tokens gives the estimate that
 * check_limiter weighs against a refilling bucket, after first checking the time since the last
 * request. The bucket is refilled only when a request is checked, from the time passed, so no
 * timer runs. set_limit and check_limiter share the state under one mutex; the counting functions
 * are static and need no lock.
 */
#include "ModuleFolders/RequestLimiter/RequestLimiter.h"

#include "Base/Base.h"
#include "Base/Tokenizer.h"

#include <algorithm>
#include <chrono>

namespace lirane {

double RequestLimiter::system_seconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// clock_ must stay declared before last_time_ in the class, because its initialiser already calls
// it.
RequestLimiter::RequestLimiter(Clock clock) : clock_(std::move(clock)), last_time_(clock_()) {}

void RequestLimiter::set_limit(double tpm_limit, double rpm_limit) {
    std::lock_guard lock(mutex_);
    max_tokens_ = BUCKET_CAPACITY;
    remaining_tokens_ = BUCKET_CAPACITY;
    // 60000 tokens per minute refill 1000 per second, and 60 requests per minute need 1 second
    // between them. A request limit of zero or less means no spacing.
    tokens_rate_ = tpm_limit / 60.0;
    request_interval_ = rpm_limit > 0 ? 60.0 / rpm_limit : 0.0;
}

bool RequestLimiter::check_limiter(double tokens) {
    std::lock_guard lock(mutex_);
    const double now = clock_();
    if (now - last_request_time_ < request_interval_) {
        return false;
    }
    last_request_time_ = now;

    remaining_tokens_ =
        std::min(max_tokens_, remaining_tokens_ + (now - last_time_) * tokens_rate_);
    last_time_ = now;
    // A request this large could not pass even with a full bucket, so waiting would not help.
    if (tokens >= max_tokens_) {
        Base::print("[Warning INFO] 该次任务的文本总tokens量已经超过最大输入限制(3w "
                    "tokens)，请检查原文文件是否有问题或者文本切分量设置过大！！！");
        Base::print("[Warning INFO] 该次任务将进行拆分处理，并进入下一轮任务中....");
        return false;
    }
    // Equality is refused too. With 2000 left and 1000 per second, 5 seconds later 7000 are there;
    // a request of 6000 passes and leaves 1000.
    if (tokens >= remaining_tokens_) {
        return false;
    }
    remaining_tokens_ -= tokens;
    return true;
}

std::size_t RequestLimiter::num_tokens_from_str(const Json& text) {
    return text.is_string() ? count_tokens(text.get_ref<const std::string&>()) : 0;
}

std::size_t RequestLimiter::num_tokens_from_messages(const Json& messages) {
    if (!messages.is_array() || messages.empty()) {
        return 0;
    }
    std::size_t tokens = 3; // the reply's priming
    for (const auto& message : messages) {
        tokens += 3;
        if (!message.is_object()) {
            continue;
        }
        for (const auto& [key, value] : message.items()) {
            tokens += num_tokens_from_str(value);
            if (key == "name") {
                tokens += 1;
            }
        }
    }
    return tokens;
}

std::size_t RequestLimiter::calculate_tokens(const Json& messages, const Json& system) {
    return num_tokens_from_messages(messages) + num_tokens_from_str(system);
}

} // namespace lirane
