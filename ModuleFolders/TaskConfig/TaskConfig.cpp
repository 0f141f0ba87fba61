/*
 * Keeps a settings object together with the values resolved from it for one active platform:
 * model, address, keys, limits and thread count. prepare_for_translation picks the platform for a
 * mode and fills these values, and get_platform_configuration then combines them with the
 * platform's entry for a request. Preparation has to come first, because the request settings take
 * the address, model and key from those members. The position in the key list is guarded by
 * key_lock_ and moves on as request settings are built.
 */
#include "ModuleFolders/TaskConfig/TaskConfig.h"

#include "Base/ApiKeys.h"
#include "Base/ConfigKeys.h"
#include "Base/JsonFields.h"
#include "Base/ServiceAddress.h"

#include <cmath>
#include <filesystem>
#include <fmt/format.h>

namespace lirane {

namespace {

const char* platform_slot(TaskType mode) {
    return mode == TaskType::POLISH ? "polish" : "translate";
}

} // namespace

TaskConfig::TaskConfig(Json settings, ProjectPaths paths, SlotQuery slot_query)
    : slot_query_(std::move(slot_query)), settings_(std::move(settings)), paths_(std::move(paths)) {
    // Anything but a map is replaced by an empty one, so the lookups below can use find without
    // checking the type again.
    if (!settings_.is_object()) {
        settings_ = Json::object();
    }
}

// Never returns an empty list: NO_KEY stands in, which also keeps the limit factor in
// prepare_platform at 1 or more.
std::vector<std::string> TaskConfig::split_api_keys(const std::string& stored) {
    auto keys = lirane::split_api_keys(stored);
    if (keys.empty()) {
        return {NO_KEY};
    }
    return keys;
}

std::string TaskConfig::complete_endpoint(const VendorProtocol& vendor, const std::string& api_url,
                                          bool auto_complete) {
    return complete_service_address(api_url, vendor.is_local, auto_complete);
}

// Depends on target_platform, so it describes the right vendor only once prepare_platform has set
// the tag.
const VendorProtocol& TaskConfig::vendor() const {
    return vendor_for(target_platform, string_or(platform_entry(target_platform), "api_format"));
}

// Replaces the settings only. The model, address, keys and limits keep their earlier values until
// a platform is prepared again.
void TaskConfig::initialize(Json settings) {
    settings_ = settings.is_object() ? std::move(settings) : Json::object();
}

Json TaskConfig::value(const char* key) const {
    return config_value(settings_, key);
}

// The result refers into settings_ or to a shared empty object, so it must not be kept across
// initialize, which replaces settings_.
const Json& TaskConfig::platform_entry(const std::string& tag) const {
    static const Json none = Json::object();
    const auto platforms = settings_.find(config_key::PLATFORMS);
    if (platforms == settings_.end() || !platforms->is_object()) {
        return none;
    }
    const auto entry = platforms->find(tag);
    return entry == platforms->end() || !entry->is_object() ? none : *entry;
}

void TaskConfig::prepare_for_translation(TaskType mode) {
    const auto tag = value(config_key::API_SETTINGS).value(platform_slot(mode), Json());
    if (!tag.is_string() || tag.get_ref<const std::string&>().empty()) {
        throw std::runtime_error(
            fmt::format("当前配置文件中未设置 {} "
                        "的目标平台，请重新检查接口管理页面，是否设置了执行任务的接口。",
                        static_cast<int>(mode)));
    }
    // The platform comes before the thread count, which reads the rpm_limit and the keys set here.
    prepare_platform(tag.get<std::string>());
    actual_thread_counts = thread_counts_setting(value(config_key::USER_THREAD_COUNTS).get<int>(),
                                                 target_platform, rpm_limit);
}

void TaskConfig::prepare_platform(const std::string& tag) {
    target_platform = tag;
    const auto& entry = platform_entry(target_platform);
    if (entry.empty()) {
        throw std::runtime_error(
            fmt::format("The platform \"{}\" chosen for this task no longer exists; "
                        "choose another one on the platform page.",
                        target_platform));
    }
    model = entry.value("model", "");

    apikey_list = split_api_keys(entry.value("api_key", ""));
    {
        std::lock_guard lock(key_lock_);
        // Rotation starts again at the first key of the new list.
        apikey_index_ = 0;
    }

    base_url = complete_endpoint(vendor(), entry.value("api_url", ""),
                                 entry.value("auto_complete", false));

    // Each key brings its own allowance: two keys with an rpm_limit of 500 give 1000 for the task.
    const auto keys = static_cast<double>(apikey_list.size());
    rpm_limit = number_or(entry, "rpm_limit", DEFAULT_RPM_LIMIT) * keys;
    tpm_limit = number_or(entry, "tpm_limit", DEFAULT_TPM_LIMIT) * keys;
}

std::string TaskConfig::get_next_apikey() {
    std::lock_guard lock(key_lock_);
    if (apikey_list.empty()) {
        return NO_KEY;
    }
    // The index may lie past the end if the list has become shorter since the last call; it then
    // starts over. Three keys A, B, C come out as A, B, C, A.
    if (apikey_index_ >= apikey_list.size()) {
        apikey_index_ = 0;
    }
    auto key = apikey_list[apikey_index_];
    if (apikey_list.size() > 1) {
        apikey_index_ = (apikey_index_ + 1) % apikey_list.size();
    }
    return key;
}

Json TaskConfig::get_platform_configuration(const std::string& kind) {
    // Every kind other than "polishingReq" reads the translation slot. A slot that is not a string
    // becomes an empty tag.
    const auto tag = value(config_key::API_SETTINGS)
                         .value(kind == "polishingReq" ? "polish" : "translate", Json());
    return platform_configuration_of(tag.is_string() ? tag.get<std::string>() : std::string());
}

// Address, model and key are those of the last prepared platform, while the other platform fields
// come from the entry of `tag`; the two belong together only when `tag` is the prepared one. Each
// call takes the next key, so building the settings without sending them also advances the
// rotation.
Json TaskConfig::platform_configuration_of(const std::string& tag) {
    const auto& entry = platform_entry(tag);
    auto from_entry = [&](const char* key, Json fallback) {
        const auto found = entry.find(key);
        return found != entry.end() ? *found : fallback;
    };
    return Json{
        {"target_platform", tag},
        {"api_url", base_url},
        {"api_key", get_next_apikey()},
        {"api_format", from_entry("api_format", "")},
        {"model_name", model},
        {"region", from_entry("region", "")},
        {"access_key", from_entry("access_key", "")},
        {"secret_key", from_entry("secret_key", "")},
        {"request_timeout", value(config_key::REQUEST_TIMEOUT)},
        {"temperature", from_entry("temperature", nullptr)},
        {"top_p", from_entry("top_p", nullptr)},
        {"presence_penalty", from_entry("presence_penalty", nullptr)},
        {"frequency_penalty", from_entry("frequency_penalty", nullptr)},
        {"extra_body", from_entry("extra_body", Json::object())},
        {"think_switch", from_entry("think_switch", nullptr)},
        {"think_depth", from_entry("think_depth", nullptr)},
        {"thinking_budget", from_entry("thinking_budget", -1)},
    };
}

Json TaskConfig::get_vars() const {
    // Everything below edits this copy, so the masking never reaches the settings used for
    // requests.
    Json vars = settings_;
    vars["target_platform"] = target_platform;
    vars["model"] = model;
    vars["base_url"] = base_url;
    // Keys never leave the object in clear: debug output shows their last four characters.
    Json keys = Json::array();
    for (const auto& key : apikey_list) {
        // A key "abcdefgh" is shown as "...efgh", enough to tell keys apart in the output.
        keys.push_back(key.size() > 4 ? "..." + key.substr(key.size() - 4) : key);
    }
    vars["apikey_list"] = keys;
    vars["rpm_limit"] = rpm_limit;
    vars["tpm_limit"] = tpm_limit;
    vars["actual_thread_counts"] = actual_thread_counts;
    if (auto platforms = vars.find(config_key::PLATFORMS);
        platforms != vars.end() && platforms->is_object()) {
        for (auto& [tag, entry] : platforms->items()) {
            for (const char* secret : {"api_key", "access_key", "secret_key"}) {
                // An empty secret is left empty, so the output still tells a field that was never
                // filled from one that is hidden. Entries that are not maps are passed over.
                if (entry.is_object() && entry.contains(secret) && entry[secret].is_string() &&
                    !entry[secret].get_ref<const std::string&>().empty()) {
                    entry[secret] = "(hidden)";
                }
            }
        }
    }
    return vars;
}

int TaskConfig::thread_counts_setting(int user_thread_counts, const std::string& platform_tag,
                                      double rpm) {
    // A positive count set by the user wins over both automatic ways, and no server is asked.
    if (user_thread_counts > 0) {
        return user_thread_counts;
    }
    if (vendor_for(platform_tag, string_or(platform_entry(platform_tag), "api_format")).is_local) {
        // The query gets api_url as stored, not the completed base_url; get_llama_cpp_slots_num
        // cuts off a trailing "/v1" itself, so it accepts either form.
        const int slots = slot_query_(platform_entry(platform_tag).value("api_url", ""),
                                      apikey_list.empty() ? std::string() : apikey_list.front());
        // An unknown slot count arrives as -1 and selects the fallback.
        const int threads = slots > 0 ? slots : LOCAL_FALLBACK_THREADS;
        info(fmt::format("根据 llama.cpp 接口信息，自动设置同时执行的翻译任务数量为 {} 个 ...",
                         threads));
        return threads;
    }
    const int threads = calculate_thread_count(rpm);
    info(
        fmt::format("根据账号类型和接口限额，自动设置同时执行的翻译任务数量为 {} 个 ...", threads));
    return threads;
}

// Scales linearly between the two ends: 5000 requests per minute give 1 + 4999 * 99 / 9999, about
// 50.5, which rounds to 50. A limit of 1 or less, zero and negative values included, still yields
// one thread, so a task can run.
int TaskConfig::calculate_thread_count(double rpm) {
    if (rpm <= 1) {
        return 1;
    }
    if (rpm >= 10000) {
        return 100;
    }
    const double threads = std::round(1 + (rpm - 1) * (100.0 - 1) / (10000.0 - 1));
    return std::clamp(static_cast<int>(threads), 1, 100);
}

} // namespace lirane
