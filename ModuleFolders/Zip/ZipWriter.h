#pragma once

#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ModuleFolders/Zip/ZipDeflate.h"
#include "ModuleFolders/Zip/ZipReader.h"

struct zip;
struct zip_source;

namespace lirane {

// A new ZIP archive. Nothing appears at the path until finish() succeeds: the archive is
// written to a temporary file beside it and renamed, so a failed write never leaves half an
// archive behind or replaces a good one.
class ZipWriter {
public:
    enum class Compression { Store, Deflate };

    explicit ZipWriter(std::filesystem::path path);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Entries are written in the order they are added; a name added twice is refused.
    // Deflated entries are compressed here, on the caller's thread.
    void add(std::string name, std::string data, Compression compression = Compression::Deflate);
    // Adds data compressed already (see deflate_data); the archive only copies its bytes.
    void add(std::string name, DeflatedData data);
    // Copies an entry of another archive as it is stored there, without inflating it. `from`
    // must stay open until finish().
    void copy(const ZipReader& from, std::string_view name);
    void finish();

private:
    void add_source(const std::string& name, ::zip_source* source, int method);
    [[noreturn]] void fail(std::string_view what) const;

    std::filesystem::path path_;
    ::zip* archive_ = nullptr;
    // libzip reads the data only when the archive is closed, so it must live until then.
    std::deque<std::string> pending_data_;
    std::vector<std::pair<const ZipReader*, std::string>> copied_;
};

} // namespace lirane
