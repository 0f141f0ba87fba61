#pragma once

#include "Base/CredentialStore.h"
#include "Base/Json.h"

#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace lirane {

// The settings file: one JSON object read on every use and written back whole. Every read
// and every read-merge-write runs under one lock for the whole process. API keys and AWS
// keys of the platform entries never stay in the file: each save moves them into the
// credential store and each load puts them back, so callers always see complete entries.
class ConfigStore {
public:
    static constexpr const char* DEFAULT_PATH = "Resource/config.json";

    ConfigStore(std::filesystem::path file, std::shared_ptr<CredentialStore> credentials);

    // The stored settings with their keys restored; an empty map when the file is missing
    // (with a warning) or is not a valid JSON object (reported with line and column, once).
    Json load_config();

    // Writes every top-level key of new_config over the stored settings and returns the
    // result. Nothing is written when the content would not change, and nothing at all while
    // the file on disk is not valid JSON: the user's broken file is never overwritten.
    Json save_config(const Json& new_config);

    // Fills what the stored map lacks from the defaults: maps key by key (recursively),
    // everything else as a whole; stored values, lists included, are never changed.
    static Json fill_config(Json stored, const Json& defaults);

    const std::filesystem::path& path() const { return file_; }

private:
    enum class FileState { Missing, Valid, Broken };
    struct FileContent {
        FileState state;
        Json config; // empty object unless Valid
    };

    FileContent read_file();
    void report_broken_once(const std::string& message);
    // Puts the stored secrets into the platform entries. When `for_caller` is set, the map
    // goes to a caller: fields that could not be restored are remembered, so that saving
    // the map back with those fields empty does not count as the user clearing the keys.
    Json with_secrets_restored(Json config, bool for_caller);
    // Moves the secrets of `config` into the credential store and returns the form for the
    // file. Secrets of platform entries that `previous` had and `config` lacks are removed.
    Json with_secrets_moved_out(const Json& config, const Json& previous);

    std::filesystem::path file_;
    std::shared_ptr<CredentialStore> credentials_;
    std::string last_reported_error_;
    std::set<std::pair<std::string, std::string>> unrestored_; // (platform, field)
};

} // namespace lirane
