#pragma once

#include "ModuleFolders/Cache/CacheFile.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lirane {

// What every reader is told about the input: the folder the user chose, or the one file.
struct InputConfig {
    std::filesystem::path input_root;
};

// Found before a file is parsed: the encoding its text is decoded with.
struct PreReadMetadata {
    std::string encoding = "utf-8";
};

// The named construction arguments of a reader. Readers that delegate to the readers of
// other types (the automatic type) also get a way to build those readers' arguments.
struct ReaderInitParams {
    InputConfig input_config;
    std::function<ReaderInitParams(const std::string& project_type)> reader_init_params_factory;
};

// Reads the files of one project type. A reader lives for one read of a whole input:
// enter() before the first file, exit() after the last (also when the read fails).
//
// Each reader class declares `static constexpr const char* PROJECT_TYPE` (its id, one of
// ProjectType) and `EXTENSION` (what support_file() returns), and may hide
// is_environ_supported() when it only works on some systems; reader_factory<R>() reads them.
class BaseSourceReader {
public:
    explicit BaseSourceReader(InputConfig input_config);
    virtual ~BaseSourceReader();
    BaseSourceReader(const BaseSourceReader&) = delete;
    BaseSourceReader& operator=(const BaseSourceReader&) = delete;

    virtual std::string get_project_type() const = 0;
    // The one extension this reader handles, without the dot ("txt").
    virtual std::string support_file() const = 0;

    // Decodes and parses the file and identifies the language of its items; null when the
    // file holds nothing to translate. Errors (undecodable bytes, malformed content) throw.
    virtual CacheFilePtr read_source_file(const std::filesystem::path& path);
    virtual PreReadMetadata pre_read_source(const std::filesystem::path& path);
    virtual CacheFilePtr on_read_source(const std::filesystem::path& path,
                                        const PreReadMetadata& metadata) = 0;
    virtual CacheFilePtr post_read_source(CacheFilePtr file);

    // fast: by extension only; otherwise by content, where any error counts as a no.
    bool can_read(const std::filesystem::path& path, bool fast = true);
    // Exact, case-sensitive comparison of the last extension with support_file().
    virtual bool can_read_by_extension(const std::filesystem::path& path);
    virtual bool can_read_by_content(const std::filesystem::path& path);
    // The project type recorded for a file this reader read.
    virtual std::optional<std::string> get_file_project_type(const std::filesystem::path& path);
    // Exclusion rules for the reader's own temporary folders.
    virtual std::vector<std::string> exclude_rules() const { return {}; }

    virtual void enter() {}
    virtual void exit() {}

    static bool is_environ_supported() { return true; }

    const InputConfig& input_config() const { return input_config_; }

protected:
    // The file's text, decoded strictly with the metadata's encoding.
    static std::string read_text(const std::filesystem::path& path,
                                 const PreReadMetadata& metadata);

private:
    InputConfig input_config_;
};

// How the registry builds a reader: its type id, whether it may be registered on this
// system, a function that builds it (with any arguments bound at registration), and the
// extension of the files it reads (without the dot; empty when the reader names none).
struct ReaderFactory {
    std::string project_type;
    bool environ_supported = true;
    std::function<std::unique_ptr<BaseSourceReader>(const ReaderInitParams&)> make;
    std::string extension;
};

template <class Reader, class... Bound>
ReaderFactory reader_factory(Bound... bound) {
    ReaderFactory factory;
    factory.project_type = Reader::PROJECT_TYPE;
    factory.environ_supported = Reader::is_environ_supported();
    factory.make = [=](const ReaderInitParams& params) -> std::unique_ptr<BaseSourceReader> {
        return std::make_unique<Reader>(params, bound...);
    };
    if constexpr (requires { Reader::EXTENSION; }) {
        factory.extension = Reader::EXTENSION;
    }
    return factory;
}

} // namespace lirane
