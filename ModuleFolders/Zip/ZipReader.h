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
    // Reads the entry, or every entry, to its end without keeping the bytes, so damage (a bad
    // checksum, a size that lies, a local header that is not where the directory says) shows
    // now with the entry's name, rather than later when the entry is copied as it is stored.
    // check_all() also refuses a name held twice, which no copy of the archive can hold.
    void check(std::string_view name) const;
    void check_all() const;

private:
    friend class ZipWriter;
    std::uint64_t index_of(std::string_view name) const;
    std::uint64_t declared_size(std::uint64_t index, std::string_view name) const;
    // Reads the entry's bytes as they are stored, to check that all of them are there.
    void check_stored_data(std::uint64_t index, std::string_view name) const;
    // Reads the entry to its end into `into` (room for `size` bytes), or only counts its bytes
    // when `into` is null; throws ZipError naming the entry on any damage.
    void read_to_end(std::uint64_t index, std::string_view name, std::uint64_t size,
                     char* into) const;

    std::filesystem::path path_;
    ::zip* archive_ = nullptr;
    std::vector<std::string> names_;
    std::unordered_map<std::string_view, std::uint64_t> index_;
};

} // namespace lirane
