#include "Base/ConfigStore.h"

#include "Base/Base.h"
#include "Base/ConfigKeys.h"
#include "Base/Console.h"
#include "Base/TextFile.h"

#include <array>
#include <fmt/format.h>
#include <mutex>
#include <sys/stat.h>

namespace lirane {

namespace fs = std::filesystem;

namespace {

// One lock for every store of the process: the settings file is one shared resource.
std::mutex& config_lock() {
    static std::mutex lock;
    return lock;
}

constexpr std::array<const char*, 3> SECRET_FIELDS = {"api_key", "access_key", "secret_key"};
constexpr const char* PLATFORMS_KEY = "platforms";

// Calls visit(tag, entry) for every platform entry that is an object.
template <class ConfigJson, class Visitor>
void for_each_platform(ConfigJson& config, Visitor visit) {
    if (!config.is_object()) {
        return;
    }
    const auto platforms = config.find(PLATFORMS_KEY);
    if (platforms == config.end() || !platforms->is_object()) {
        return;
    }
    for (auto& [tag, entry] : platforms->items()) {
        if (entry.is_object()) {
            visit(tag, entry);
        }
    }
}

bool holds_plain_secret(const Json& config) {
    bool found = false;
    for_each_platform(config, [&](const std::string&, const Json& entry) {
        for (const char* field : SECRET_FIELDS) {
            const auto value = entry.find(field);
            found = found || (value != entry.end() && value->is_string() &&
                              !value->get_ref<const std::string&>().empty());
        }
    });
    return found;
}

std::string secret_of(const Json& config, const std::string& tag, const char* field) {
    const auto platforms = config.find(PLATFORMS_KEY);
    if (platforms == config.end() || !platforms->is_object()) {
        return {};
    }
    const auto entry = platforms->find(tag);
    if (entry == platforms->end() || !entry->is_object()) {
        return {};
    }
    const auto value = entry->find(field);
    return value != entry->end() && value->is_string() ? value->get<std::string>() : std::string();
}

} // namespace

ConfigStore::ConfigStore(fs::path file, std::shared_ptr<CredentialStore> credentials)
    : file_(std::move(file)), credentials_(std::move(credentials)) {}

ConfigStore::FileContent ConfigStore::read_file() {
    std::error_code ec;
    if (!fs::exists(file_, ec)) {
        return {FileState::Missing, Json::object()};
    }
    try {
        auto config = parse_json(read_text_file(file_), file_.string());
        if (!config.is_object()) {
            throw std::runtime_error(file_.string() + " does not hold a JSON object");
        }
        last_reported_error_.clear();
        return {FileState::Valid, std::move(config)};
    } catch (const std::exception& e) {
        report_broken_once(e.what());
        return {FileState::Broken, Json::object()};
    }
}

void ConfigStore::report_broken_once(const std::string& message) {
    if (message == last_reported_error_) {
        return;
    }
    last_reported_error_ = message;
    Base::error(Console::escape(message) +
                "; Lirane runs on its default settings and will not save any setting until the "
                "file is fixed or removed");
}

ConfigStore::FileStamp ConfigStore::stamp() const {
    struct stat st {};
    if (::stat(file_.c_str(), &st) != 0) {
        return {};
    }
    return {true, static_cast<unsigned long long>(st.st_ino), static_cast<long long>(st.st_size),
            static_cast<long long>(st.st_mtim.tv_sec) * 1'000'000'000LL + st.st_mtim.tv_nsec};
}

void ConfigStore::refresh() {
    const auto now = stamp();
    if (loaded_ && now == stamp_) {
        return;
    }
    loaded_ = true;
    stamp_ = now;
    content_ = read_file();
    restored_ = with_secrets_restored(content_.config, true);
    // A key written into the file by hand leaves it at once, not at some later save.
    if (content_.state == FileState::Valid && holds_plain_secret(content_.config)) {
        write(restored_, restored_);
    }
}

bool ConfigStore::write(const Json& config, const Json& previous) {
    try {
        auto file_form = with_secrets_moved_out(config, previous);
        if (file_.has_parent_path()) {
            fs::create_directories(file_.parent_path());
        }
        write_file_atomically(file_, dump_json(file_form));
        content_ = {FileState::Valid, std::move(file_form)};
        restored_ = config;
        stamp_ = stamp();
        return true;
    } catch (const std::exception& e) {
        Base::error(fmt::format("Could not save the settings to {}: {}",
                                Console::escape(file_.string()), Console::escape(e.what())));
        return false;
    }
}

Json ConfigStore::load_config() {
    std::lock_guard lock(config_lock());
    // A reader is told once that the file is missing, when it finds it so; a save never warns.
    const bool unseen = !loaded_ || stamp() != stamp_;
    refresh();
    if (unseen && content_.state == FileState::Missing) {
        Base::warning("配置文件不存在 ...");
    }
    return restored_;
}

Json ConfigStore::settings() {
    return fill_config(load_config(), config_defaults());
}

Json ConfigStore::save_config(const Json& new_config) {
    std::lock_guard lock(config_lock());
    refresh();
    Json merged = restored_;
    for (const auto& [key, value] : new_config.items()) {
        merged[key] = value;
    }
    if (content_.state == FileState::Broken) {
        return merged;
    }
    // A file that still holds a key in plain text (the credential store refused it at load)
    // is rewritten even when nothing else changed, so the key leaves at the first save.
    if (merged == restored_ && !holds_plain_secret(content_.config)) {
        return merged;
    }
    write(merged, restored_); // reads the previous form before it replaces it
    return merged;
}

Json ConfigStore::fill_config(Json stored, const Json& defaults) {
    if (!stored.is_object()) {
        stored = Json::object();
    }
    for (const auto& [key, default_value] : defaults.items()) {
        const auto found = stored.find(key);
        if (found == stored.end()) {
            stored[key] = default_value;
        } else if (default_value.is_object() && found->is_object()) {
            *found = fill_config(std::move(*found), default_value);
        }
        // A stored value of another shape than its default map is kept: it is the user's.
    }
    return stored;
}

Json ConfigStore::with_secrets_restored(Json config, bool for_caller) {
    for_each_platform(config, [&](const std::string& tag, Json& entry) {
        for (const char* field : SECRET_FIELDS) {
            const auto value = entry.find(field);
            // A key still written in the file is the newest one; it moves at the next save.
            if (value != entry.end() && value->is_string() &&
                !value->get_ref<const std::string&>().empty()) {
                continue;
            }
            try {
                if (auto secret = credentials_->get(tag, field)) {
                    entry[field] = *secret;
                }
                if (for_caller) {
                    unrestored_.erase({tag, field});
                }
            } catch (const CredentialStoreError& e) {
                if (for_caller) {
                    unrestored_.insert({tag, field});
                }
                Base::error(fmt::format("Could not read the {} of platform {} from {}: {}", field,
                                        Console::escape(tag), credentials_->describe(),
                                        Console::escape(e.what())));
            }
        }
    });
    return config;
}

Json ConfigStore::with_secrets_moved_out(const Json& config, const Json& previous) {
    Json file_form = config;
    for_each_platform(file_form, [&](const std::string& tag, Json& entry) {
        for (const char* field : SECRET_FIELDS) {
            const auto value = entry.find(field);
            if (value == entry.end() || !value->is_string()) {
                continue;
            }
            const auto secret = value->get<std::string>();
            if (secret.empty()) {
                // Only a key the user cleared is removed; an empty field can also mean the
                // store could not be read when the settings were loaded.
                if (!secret_of(previous, tag, field).empty() &&
                    !unrestored_.contains({tag, field})) {
                    credentials_->remove(tag, field);
                }
            } else if (credentials_->get(tag, field) != secret) {
                credentials_->set(tag, field, secret);
            }
            *value = "";
        }
    });
    // Keys of deleted platforms do not linger in the credential store.
    for_each_platform(previous, [&](const std::string& tag, const Json&) {
        const auto& platforms = file_form.find(PLATFORMS_KEY);
        if (platforms == file_form.end() || !platforms->is_object() || !platforms->contains(tag)) {
            for (const char* field : SECRET_FIELDS) {
                credentials_->remove(tag, field);
            }
        }
    });
    return file_form;
}

} // namespace lirane
