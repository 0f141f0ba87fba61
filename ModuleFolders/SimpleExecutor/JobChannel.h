#pragma once

#include "ModuleFolders/ChunkPipeline/RequestChannel.h"
#include "ModuleFolders/TaskConfig/TaskSettings.h"

#include <stop_token>

namespace lirane {

// The request channel of one job: a limiter of its own at the platform's limits, and the
// job's stop request ending a wait for admission.
class JobChannel {
public:
    JobChannel(const TaskSettings& settings, std::stop_token stop)
        : channel_(settings.platform, settings.request_timeout, limiter_,
                   [stop] { return stop.stop_requested(); }) {
        limiter_.set_limit(settings.platform.tpm_limit, settings.platform.rpm_limit);
    }

    RequestChannel& channel() { return channel_; }

private:
    RequestLimiter limiter_;
    RequestChannel channel_;
};

} // namespace lirane
