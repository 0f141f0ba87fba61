#pragma once

#include "ModuleFolders/Cache/CacheFile.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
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
// Each reader class declares `static constexpr const char* PROJECT_TYPE` (its id, stored in
// caches and settings) and `EXTENSION` (what support_file() returns), and may hide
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

// How a reader recognises its files: its extension and the classes whose extension test and
// content test it uses. Two readers that recognise files the same way would claim the same
// files, which the automatic type cannot tell apart.
struct Recognition {
    std::string extension;
    const std::type_info* extension_test = nullptr;
    const std::type_info* content_test = nullptr;

    bool operator==(const Recognition& other) const {
        return extension == other.extension && extension_test && other.extension_test &&
               *extension_test == *other.extension_test && content_test && other.content_test &&
               *content_test == *other.content_test;
    }
};

// How the registry builds a reader: its type id, whether it may be registered on this
// system, a function that builds it (with any arguments bound at registration), and how it
// recognises its files (the extension without the dot; empty when the reader names none).
struct ReaderFactory {
    std::string project_type;
    bool environ_supported = true;
    std::function<std::unique_ptr<BaseSourceReader>(const ReaderInitParams&)> make;
    Recognition recognition;
};

namespace detail {
// The class that declares a member function, seen through its pointer type: an inherited
// test names the base class that wrote it.
template <class Member>
struct declaring_class;
template <class Class, class Result, class... Args>
struct declaring_class<Result (Class::*)(Args...)> {
    using type = Class;
};
} // namespace detail

template <class Reader, class... Bound>
ReaderFactory reader_factory(Bound... bound) {
    ReaderFactory factory;
    factory.project_type = Reader::PROJECT_TYPE;
    factory.environ_supported = Reader::is_environ_supported();
    factory.make = [=](const ReaderInitParams& params) -> std::unique_ptr<BaseSourceReader> {
        return std::make_unique<Reader>(params, bound...);
    };
    std::string extension;
    if constexpr (requires { Reader::EXTENSION; }) {
        extension = Reader::EXTENSION;
    }
    factory.recognition = {
        std::move(extension),
        &typeid(typename detail::declaring_class<decltype(&Reader::can_read_by_extension)>::type),
        &typeid(typename detail::declaring_class<decltype(&Reader::can_read_by_content)>::type)};
    return factory;
}

} // namespace lirane
