#pragma once

#include "Base/Json.h"
#include "Base/TaskType.h"
#include "ModuleFolders/LLMRequester/VendorProtocol.h"

#include <functional>
#include <string>
#include <vector>

namespace lirane {

// The platform a task or a job sends to, resolved once from its entry in the settings: the
// address with its version suffix, the model, the keys, the limits scaled by the number of
// keys, and the request settings every request carries (all but the key, which rotates).
struct PlatformRun {
    static constexpr const char* NO_KEY = "no_key_required";
    static constexpr double DEFAULT_RPM_LIMIT = 4096;
    static constexpr double DEFAULT_TPM_LIMIT = 10000000;

    std::string tag;
    std::string name; // as the platform page shows it
    std::string model;
    std::string base_url;
    std::vector<std::string> api_keys; // never empty: NO_KEY stands in for none
    double rpm_limit = DEFAULT_RPM_LIMIT;
    double tpm_limit = DEFAULT_TPM_LIMIT;
    const VendorProtocol* vendor = nullptr;
    // The per-request platform settings without `api_key`: built here once, not per request.
    Json request_config = Json::object();

    // The request settings with one key.
    Json request_config_with(const std::string& api_key) const;
};

// The platform entry `tag` of the settings, resolved; throws std::runtime_error when there is
// no such platform.
PlatformRun resolve_platform(const Json& settings, const std::string& tag);

// The platform chosen in `api_settings` for the mode; throws std::runtime_error when none is
// chosen for it or the chosen one does not exist.
PlatformRun resolve_platform_for(const Json& settings, TaskType mode);

// The keys of a platform's key text (see split_api_keys in Base); NO_KEY alone when the text
// holds none.
std::vector<std::string> platform_api_keys(const std::string& stored);

// The address requests go to (see complete_service_address in Base); local servers always
// get "/v1".
std::string complete_endpoint(const VendorProtocol& vendor, const std::string& api_url,
                              bool auto_complete);

// Number of parallel slots of a llama.cpp server at an address (asked with the key, when the
// platform has one), or -1 when unknown.
using SlotQuery = std::function<int(const std::string& endpoint, const std::string& api_key)>;

// The default slot query: asks the server over HTTP with a time limit of a few seconds.
int get_llama_cpp_slots_num(const std::string& endpoint, const std::string& api_key = {});

// How many requests of a task run at once: the user's count when set, else the slots of a
// local server (4 when it does not say), else a count growing with the requests-per-minute
// limit. Says in the log how an automatic count was chosen.
int task_thread_count(int user_thread_counts, const PlatformRun& platform,
                      const SlotQuery& slot_query);
int calculate_thread_count(double rpm_limit);

} // namespace lirane
