#pragma once

#include "Base/Base.h"
#include "Base/ConfigKeys.h"
#include "Base/TaskType.h"
#include "ModuleFolders/LLMRequester/VendorProtocol.h"
#include "ModuleFolders/TaskConfig/ProjectPaths.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace lirane {

// The settings one task run works with: a snapshot of every setting taken once at the start
// and handed down by reference, plus what the run derives from it (platform, model, endpoint,
// key rotation, limits, concurrency) and the folders of its project. Nothing in it reads or
// writes the settings store, so a change made while a task runs counts from the next task.
class TaskConfig : public Base {
public:
    static constexpr const char* NO_KEY = "no_key_required";
    static constexpr double DEFAULT_RPM_LIMIT = 4096;
    static constexpr double DEFAULT_TPM_LIMIT = 10000000;
    static constexpr int LOCAL_FALLBACK_THREADS = 4;

    // Number of parallel slots of a llama.cpp server at an address (asked with the key, when
    // the platform has one), or -1 when unknown.
    using SlotQuery = std::function<int(const std::string& endpoint, const std::string& api_key)>;

    // The default slot query asks the server over HTTP with a time limit of a few seconds.
    explicit TaskConfig(Json settings = Json::object(), ProjectPaths paths = {},
                        SlotQuery slot_query = get_llama_cpp_slots_num);

    // Takes a new snapshot, for a job object that outlives one run.
    void initialize(Json settings);
    // Derives the run values for the mode; throws std::runtime_error when no platform is
    // chosen for it or the chosen one does not exist.
    void prepare_for_translation(TaskType mode);

    // The run values of one platform alone (model, keys, endpoint, limits): what a single
    // request needs. Throws when the platform does not exist.
    void prepare_platform(const std::string& tag);

    std::string get_next_apikey();
    // "translationReq" or "polishingReq": the platform settings every request carries.
    Json get_platform_configuration(const std::string& kind);
    // The same for a platform named directly.
    Json platform_configuration_of(const std::string& tag);
    // Every field as plain data, for debug output.
    Json get_vars() const;

    // Every setting of the run, for the text processors, builders and checkers.
    const Json& settings() const { return settings_; }
    // A setting (or its default when the snapshot lacks it or holds another type).
    Json value(const char* key) const;
    // A setting, typed, with the same fallback to its default.
    template <class T>
    T get(Setting<T> key) const {
        return setting_value(settings_, key);
    }
    // The folders of the project the task works on.
    const ProjectPaths& paths() const { return paths_; }

    // The keys of a platform's key text (see split_api_keys in Base); the fallback key alone
    // when the text holds none.
    static std::vector<std::string> split_api_keys(const std::string& stored);
    // The address requests go to (see complete_service_address in Base); local servers
    // always get "/v1".
    static std::string complete_endpoint(const VendorProtocol& vendor, const std::string& api_url,
                                         bool auto_complete);
    // The protocol of the run's platform (`target_platform` and its entry's format).
    const VendorProtocol& vendor() const;

    int thread_counts_setting(int user_thread_counts, const std::string& platform_tag,
                              double rpm_limit);
    static int calculate_thread_count(double rpm_limit);
    static int get_llama_cpp_slots_num(const std::string& endpoint,
                                       const std::string& api_key = {});

    // Run values.
    std::string target_platform;
    std::string model;
    std::string base_url;
    std::vector<std::string> apikey_list;
    double rpm_limit = DEFAULT_RPM_LIMIT;
    double tpm_limit = DEFAULT_TPM_LIMIT;
    int actual_thread_counts = 1;

private:
    const Json& platform_entry(const std::string& tag) const;

    SlotQuery slot_query_;
    Json settings_;
    ProjectPaths paths_;
    std::mutex key_lock_;
    std::size_t apikey_index_ = 0;
};

} // namespace lirane
