#pragma once

#include "Base/CredentialStore.h"
#include "Base/Json.h"

#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace lirane {

// The settings file, kept in memory: it is parsed once and parsed again only when the file
// on disk has changed since (so a hand edit still counts), and written back whole, to a
// temporary file first, only when a save changes it. Every read and every read-merge-write
// runs under one lock for the whole process. API keys and AWS keys of the platform entries
// never stay in the file: a key found there in plain text moves into the credential store at
// the first load, every save moves them out and every load puts them back, so callers always
// see complete entries.
class ConfigStore {
public:
    static constexpr const char* DEFAULT_PATH = "Resource/config.json";

    ConfigStore(std::filesystem::path file, std::shared_ptr<CredentialStore> credentials);

    // The stored settings with their keys restored; an empty map when the file is missing
    // (with a warning) or is not a valid JSON object (reported with line and column, once).
    Json load_config();
    // The stored settings with every missing key filled from the defaults: what the typed
    // reads of a task snapshot go through.
    Json settings();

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

    // The identity, size and time of the file as last read or written; a change means
    // someone else wrote it. The identity catches a replacement within the clock's tick.
    struct FileStamp {
        bool exists = false;
        unsigned long long inode = 0;
        long long size = 0;
        long long time_ns = 0;
        bool operator==(const FileStamp&) const = default;
    };

    FileStamp stamp() const;
    FileContent read_file();
    // Brings the copy in memory up to date with the file (the lock is held).
    void refresh();
    // Writes the file form of `config` (the lock is held); false when that failed.
    bool write(const Json& config, const Json& previous);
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
    bool loaded_ = false;
    FileStamp stamp_;
    FileContent content_{FileState::Missing, Json::object()}; // the file as stored
    Json restored_ = Json::object();                          // with the keys put back
};

} // namespace lirane
