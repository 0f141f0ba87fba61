#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct zip;

namespace lirane {

// A ZIP container that cannot be opened, read or written; the message names the archive and,
// where it applies, the entry.
struct ZipError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An entry's data as the archive stores it: read on one thread and inflated on another (see
// inflate_stored), so that the documents of a book are inflated on every core.
struct ZipStoredEntry {
    std::filesystem::path archive; // for messages
    std::string name;
    bool deflated = false; // else the bytes are the data itself
    std::string bytes;
    std::uint32_t crc32 = 0; // of the data
    std::uint64_t size = 0;  // of the data
};

// One ZIP archive (an EPUB, a DOCX, an xlsx workbook) opened for reading.
class ZipReader {
public:
    // Entries larger than this are refused rather than inflated: a small hostile archive can
    // declare gigabytes of text.
    static constexpr std::size_t max_entry_size = std::size_t{1} << 30;

    explicit ZipReader(const std::filesystem::path& path);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Every entry name, folders included, in archive order.
    const std::vector<std::string>& entry_names() const { return names_; }
    bool contains(std::string_view name) const;
    // The entry's uncompressed bytes; throws ZipError when it is missing, damaged or too large.
    std::string read(std::string_view name) const;
    // The entry's bytes as stored, not inflated yet; an entry compressed by a method other than
    // deflate is inflated here. Throws ZipError as read() does.
    ZipStoredEntry read_stored(std::string_view name) const;
    // Reads the entry's stored (still compressed) bytes through, so that copying it as it is
    // stored will work; throws ZipError naming the archive and the entry when its data cannot
    // be found or read, or ends before the size the directory gives.
    void check_stored(std::string_view name) const;

private:
    friend class ZipWriter;
    std::uint64_t index_of(std::string_view name) const;

    std::filesystem::path path_;
    ::zip* archive_ = nullptr;
    std::vector<std::string> names_;
    std::unordered_map<std::string_view, std::uint64_t> index_;
};

} // namespace lirane
