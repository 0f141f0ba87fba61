/*
 * Resolves a platform entry of the settings into the values a task works with, and derives the
 * number of parallel requests from them. resolve_platform_for finds the tag chosen for a mode and
 * passes it to resolve_platform, which reads the entry once. The request settings built there hold
 * an empty key, and request_config_with fills one into a copy for each request. The limits are
 * scaled by the key count first, so the thread count based on them grows with the keys too.
 */
#include "ModuleFolders/TaskConfig/PlatformRun.h"

#include "Base/ApiKeys.h"
#include "Base/Base.h"
#include "Base/ConfigKeys.h"
#include "Base/JsonFields.h"
#include "Base/ServiceAddress.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <stdexcept>

namespace lirane {

namespace {

// Returns a reference into `settings`, or to a shared empty object when the entry is missing or
// not a map, so callers test empty() instead of handling an error. The reference must not outlive
// the settings.
const Json& platform_entry(const Json& settings, const std::string& tag) {
    static const Json none = Json::object();
    const auto platforms =
        settings.is_object() ? settings.find(config_key::PLATFORMS.name) : settings.end();
    if (platforms == settings.end() || !platforms->is_object()) {
        return none;
    }
    const auto entry = platforms->find(tag);
    return entry == platforms->end() || !entry->is_object() ? none : *entry;
}

const char* platform_slot(TaskType mode) {
    return mode == TaskType::POLISH ? "polish" : "translate";
}

} // namespace

Json PlatformRun::request_config_with(const std::string& api_key) const {
    // Works on a copy, so the shared settings keep their empty key and can serve the next request.
    Json config = request_config;
    config["api_key"] = api_key;
    return config;
}

std::vector<std::string> platform_api_keys(const std::string& stored) {
    auto keys = split_api_keys(stored);
    if (keys.empty()) {
        return {PlatformRun::NO_KEY};
    }
    return keys;
}

std::string complete_endpoint(const VendorProtocol& vendor, const std::string& api_url,
                              bool auto_complete) {
    return complete_service_address(api_url, vendor.is_local, auto_complete);
}

PlatformRun resolve_platform(const Json& settings, const std::string& tag) {
    const auto& entry = platform_entry(settings, tag);
    if (entry.empty()) {
        throw std::runtime_error(
            fmt::format("The platform \"{}\" chosen for this task no longer exists; "
                        "choose another one on the platform page.",
                        tag));
    }
    PlatformRun run;
    run.tag = tag;
    run.name = entry.value("name", std::string());
    run.model = entry.value("model", "");
    run.api_keys = platform_api_keys(entry.value("api_key", ""));
    // The vendor is found before the address, because completing the address depends on whether
    // the vendor is local.
    run.vendor = &vendor_for(tag, string_or(entry, "api_format"));
    run.base_url = complete_endpoint(*run.vendor, entry.value("api_url", ""),
                                     entry.value("auto_complete", false));
    // Limits in the entry count per key: 3 keys at the default 4096 requests per minute give
    // 12288. api_keys holds at least NO_KEY, so the factor is never 0.
    const auto keys = static_cast<double>(run.api_keys.size());
    run.rpm_limit = number_or(entry, "rpm_limit", PlatformRun::DEFAULT_RPM_LIMIT) * keys;
    run.tpm_limit = number_or(entry, "tpm_limit", PlatformRun::DEFAULT_TPM_LIMIT) * keys;

    // The fallback applies only to an absent field; a stored null is passed on as null.
    const auto from_entry = [&](const char* key, Json fallback) {
        const auto found = entry.find(key);
        return found != entry.end() ? *found : fallback;
    };
    run.request_config = Json{
        {"target_platform", tag},
        {"api_url", run.base_url},
        {"api_key", ""}, // each request's own, from request_config_with
        {"api_format", from_entry("api_format", "")},
        {"model_name", run.model},
        {"region", from_entry("region", "")},
        {"access_key", from_entry("access_key", "")},
        {"secret_key", from_entry("secret_key", "")},
        {"request_timeout", config_value(settings, config_key::REQUEST_TIMEOUT)},
        {"temperature", from_entry("temperature", nullptr)},
        {"top_p", from_entry("top_p", nullptr)},
        {"presence_penalty", from_entry("presence_penalty", nullptr)},
        {"frequency_penalty", from_entry("frequency_penalty", nullptr)},
        {"extra_body", from_entry("extra_body", Json::object())},
        {"think_switch", from_entry("think_switch", nullptr)},
        {"think_depth", from_entry("think_depth", nullptr)},
        {"thinking_budget", from_entry("thinking_budget", -1)},
    };
    return run;
}

PlatformRun resolve_platform_for(const Json& settings, TaskType mode) {
    const auto tag =
        config_value(settings, config_key::API_SETTINGS).value(platform_slot(mode), Json());
    // An absent slot comes back as null and is rejected here together with an empty tag.
    if (!tag.is_string() || tag.get_ref<const std::string&>().empty()) {
        throw std::runtime_error(
            fmt::format("当前配置文件中未设置 {} "
                        "的目标平台，请重新检查接口管理页面，是否设置了执行任务的接口。",
                        static_cast<int>(mode)));
    }
    return resolve_platform(settings, tag.get<std::string>());
}

int task_thread_count(int user_thread_counts, const PlatformRun& platform,
                      const SlotQuery& slot_query) {
    constexpr int LOCAL_FALLBACK_THREADS = 4;
    // Zero or a negative count means automatic.
    if (user_thread_counts > 0) {
        return user_thread_counts;
    }
    if (platform.vendor && platform.vendor->is_local) {
        const int slots = slot_query(platform.base_url, platform.api_keys.front());
        // The query gives -1 when the slots are unknown, which leads to the fallback of 4.
        const int threads = slots > 0 ? slots : LOCAL_FALLBACK_THREADS;
        Base::info(fmt::format(
            "根据 llama.cpp 接口信息，自动设置同时执行的翻译任务数量为 {} 个 ...", threads));
        return threads;
    }
    const int threads = calculate_thread_count(platform.rpm_limit);
    Base::info(
        fmt::format("根据账号类型和接口限额，自动设置同时执行的翻译任务数量为 {} 个 ...", threads));
    return threads;
}

int calculate_thread_count(double rpm) {
    if (rpm <= 1) {
        return 1;
    }
    if (rpm >= 10000) {
        return 100;
    }
    // A straight line from 1 thread at 1 request per minute to 100 at 10000. The default 4096
    // gives 1 + 4095 * 99 / 9999, about 41.5, rounded to 42.
    const double threads = std::round(1 + (rpm - 1) * (100.0 - 1) / (10000.0 - 1));
    return std::clamp(static_cast<int>(threads), 1, 100);
}

} // namespace lirane
