/*
 * Stores secrets as one JSON object of objects, the platform tag outside and the field name
 * inside. The mutex is held for the whole of get, set and remove, each of which reads the file
 * afresh; a change is then written back as a complete file, so no secret is cached between calls.
 * Errors from reading, parsing and writing leave here as CredentialStoreError, the type the
 * interface promises.
 */
#include "Base/FileCredentialStore.h"

#include "Base/Json.h"
#include "Base/TextFile.h"

#include <cstdlib>
#include <fmt/format.h>

namespace lirane {

namespace fs = std::filesystem;

namespace {

Json read_secrets(const fs::path& file) {
    std::error_code ec;
    // A missing file is an empty store, not an error, so the first set can start from a fresh
    // object.
    if (!fs::exists(file, ec)) {
        return Json::object();
    }
    try {
        auto secrets = parse_json(read_text_file(file), file.string());
        if (!secrets.is_object()) {
            throw CredentialStoreError(file.string() + " does not hold a JSON object");
        }
        return secrets;
    } catch (const CredentialStoreError&) {
        throw;
    } catch (const std::exception& e) {
        throw CredentialStoreError(e.what());
    }
}

void write_secrets(const fs::path& file, const Json& secrets) {
    try {
        fs::create_directories(file.parent_path());
        // Run on each write, because create_directories leaves the mode of a folder that already
        // exists as it was.
        fs::permissions(file.parent_path(), fs::perms::owner_all, fs::perm_options::replace);
        write_file_atomically(file, dump_json(secrets),
                              fs::perms::owner_read | fs::perms::owner_write);
    } catch (const std::exception& e) {
        throw CredentialStoreError(e.what());
    }
}

} // namespace

FileCredentialStore::FileCredentialStore(fs::path file) : file_(std::move(file)) {}

fs::path FileCredentialStore::default_path() {
    // A variable that is set but empty counts as unset, here and for HOME below.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) {
        return fs::path(config) / "Lirane" / "credentials.json";
    }
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : ".") / ".config" / "Lirane" / "credentials.json";
}

std::optional<std::string> FileCredentialStore::get(const std::string& platform,
                                                    const std::string& field) {
    std::lock_guard lock(mutex_);
    const auto secrets = read_secrets(file_);
    const auto entry = secrets.find(platform);
    // An entry of the wrong type reads as nothing stored, the same as a missing one.
    if (entry == secrets.end() || !entry->is_object()) {
        return std::nullopt;
    }
    const auto value = entry->find(field);
    if (value == entry->end() || !value->is_string()) {
        return std::nullopt;
    }
    return value->get<std::string>();
}

void FileCredentialStore::set(const std::string& platform, const std::string& field,
                              const std::string& secret) {
    std::lock_guard lock(mutex_);
    auto secrets = read_secrets(file_);
    // operator[] adds a null member for an unknown platform, so a new platform and an entry of the
    // wrong type both become an empty object here.
    if (!secrets[platform].is_object()) {
        secrets[platform] = Json::object();
    }
    secrets[platform][field] = secret;
    write_secrets(file_, secrets);
}

void FileCredentialStore::remove(const std::string& platform, const std::string& field) {
    std::lock_guard lock(mutex_);
    auto secrets = read_secrets(file_);
    const auto entry = secrets.find(platform);
    // Nothing to remove, so the file is not rewritten, nor created if it was missing.
    if (entry == secrets.end() || !entry->is_object() || !entry->contains(field)) {
        return;
    }
    entry->erase(field);
    // The last field takes its platform with it: {"a": {"k": "v"}} without k becomes {}, not {"a":
    // {}}.
    if (entry->empty()) {
        secrets.erase(platform);
    }
    write_secrets(file_, secrets);
}

std::string FileCredentialStore::describe() const {
    return file_.string();
}

} // namespace lirane
