/*
 * Opens a ZIP archive through libzip, indexes its entry names, and hands out entries by name. An
 * entry can be had decompressed and checked, or as its stored bytes with the size and checksum
 * that inflate_stored needs to unpack it later, away from the archive handle; a third path only
 * confirms that the stored bytes are all there. Each path turns the name into libzip's index, asks
 * for the entry's recorded sizes, then opens it and reads to the end. Failures surface as ZipError
 * with the archive's path in the message.
 */
#include "ModuleFolders/Zip/ZipReader.h"

#include "ModuleFolders/Zip/ZipDeflate.h"

#include <fmt/format.h>
#include <zip.h>

namespace lirane {
namespace {

// A failed zip_open leaves no archive to ask for a message, only a code. The text is copied into a
// string before zip_error_fini releases the error that owns it.
std::string open_error_text(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// Closes an entry on every path out of read().
struct EntryHandle {
    explicit EntryHandle(zip_file_t* opened) : file(opened) {}
    // Two handles on one file would close it twice, so copying is ruled out.
    EntryHandle(const EntryHandle&) = delete;
    EntryHandle& operator=(const EntryHandle&) = delete;
    ~EntryHandle() {
        // check_stored wraps the result of zip_fopen_index before testing it, so a null file can
        // get here.
        if (file != nullptr) {
            zip_fclose(file);
        }
    }
    zip_file_t* file;
};

} // namespace

ZipReader::ZipReader(const std::filesystem::path& path) : path_(path) {
    int code = 0;
    archive_ = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (archive_ == nullptr) {
        throw ZipError(fmt::format("{} cannot be opened as a ZIP archive: {}", path.string(),
                                   open_error_text(code)));
    }
    const zip_int64_t count = zip_get_num_entries(archive_, 0);
    names_.reserve(static_cast<std::size_t>(count));
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive_, static_cast<zip_uint64_t>(i), 0);
        // A missing name still takes a slot, as an empty string, because the position in names_
        // must equal libzip's entry index.
        names_.emplace_back(name != nullptr ? name : "");
    }
    // The names are in place now, so the views into them stay valid. A damaged archive may
    // hold a name twice; the first one wins, as unzip tools do.
    index_.reserve(names_.size());
    for (std::size_t i = 0; i < names_.size(); ++i) {
        index_.emplace(names_[i], i);
    }
}

ZipReader::~ZipReader() {
    if (archive_ != nullptr) {
        // Discarding frees the archive without trying to write anything back.
        zip_discard(archive_);
    }
}

bool ZipReader::contains(std::string_view name) const {
    return index_.count(name) != 0;
}

// Unlike contains, treats an unknown name as an error, so the readers below need no check of their
// own.
std::uint64_t ZipReader::index_of(std::string_view name) const {
    const auto found = index_.find(name);
    if (found == index_.end()) {
        throw ZipError(fmt::format("{} has no entry \"{}\"", path_.string(), name));
    }
    return found->second;
}

namespace {

// Reads the whole of an open entry into a buffer of its declared size. It reads to the end even
// past that size: libzip checks the checksum only once the data is exhausted, and a size that
// lies is damage too.
std::string read_declared(zip_file_t* file, std::uint64_t size, const std::filesystem::path& path,
                          std::string_view name) {
    std::string data(static_cast<std::size_t>(size), '\0');
    std::size_t filled = 0;
    // Once data is full, reads go into this single byte. With a declared size of 5, a fifth byte
    // fills data and the next read must return 0; if it returns 1, the entry is longer than
    // declared. An entry of size 0 starts with the probe at once.
    char probe = 0;
    for (;;) {
        char* into = filled < data.size() ? data.data() + filled : &probe;
        const std::size_t room = filled < data.size() ? data.size() - filled : 1;
        const zip_int64_t got = zip_fread(file, into, room);
        if (got < 0) {
            throw ZipError(fmt::format("{}: entry \"{}\" is damaged: {}", path.string(), name,
                                       zip_file_strerror(file)));
        }
        if (got == 0) {
            break;
        }
        if (into == &probe) {
            throw ZipError(fmt::format("{}: entry \"{}\" is damaged: it holds more than its "
                                       "declared {} bytes",
                                       path.string(), name, size));
        }
        filled += static_cast<std::size_t>(got);
    }
    // The end came early, and the tail of data is still the zero bytes it was created with.
    if (filled != data.size()) {
        throw ZipError(fmt::format("{}: entry \"{}\" is damaged: it ends after {} of {} bytes",
                                   path.string(), name, filled, size));
    }
    return data;
}

// Opens an entry, refusing one whose data (`data_size` bytes) is too large to hold.
EntryHandle open_entry(zip_t* archive, const std::filesystem::path& path, std::uint64_t index,
                       std::string_view name, std::uint64_t data_size, zip_flags_t flags) {
    // Checked before the caller sets aside a buffer of the declared size, which comes from the
    // archive and may be huge.
    if (data_size > ZipReader::max_entry_size) {
        throw ZipError(fmt::format("{}: entry \"{}\" is too large to read ({} bytes)",
                                   path.string(), name, data_size));
    }
    zip_file_t* file = zip_fopen_index(archive, index, flags);
    if (file == nullptr) {
        throw ZipError(fmt::format("{}: entry \"{}\" cannot be read: {}", path.string(), name,
                                   zip_strerror(archive)));
    }
    // The handle is built directly in the caller's variable, so no temporary closes the file on
    // return and the deleted copy is not needed.
    return EntryHandle(file);
}

} // namespace

std::string ZipReader::read(std::string_view name) const {
    const std::uint64_t index = index_of(name);
    zip_stat_t stat;
    zip_stat_init(&stat);
    // A field of stat means something only when its bit in valid is set.
    if (zip_stat_index(archive_, index, 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0) {
        throw ZipError(fmt::format("{}: entry \"{}\" is damaged: {}", path_.string(), name,
                                   zip_strerror(archive_)));
    }
    const EntryHandle entry = open_entry(archive_, path_, index, name, stat.size, 0);
    return read_declared(entry.file, stat.size, path_, name);
}

ZipStoredEntry ZipReader::read_stored(std::string_view name) const {
    const std::uint64_t index = index_of(name);
    zip_stat_t stat;
    zip_stat_init(&stat);
    constexpr zip_uint64_t needed = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD |
                                    ZIP_STAT_CRC | ZIP_STAT_ENCRYPTION_METHOD;
    ZipStoredEntry stored;
    // Set before the paths split, so both kinds of result can name their archive and entry in
    // later errors.
    stored.archive = path_;
    stored.name = name;
    // The order matters: the fields are looked at only after the call has succeeded and the valid
    // bits are confirmed. Encrypted entries and methods other than store and deflate go to read,
    // since inflate_stored can only copy or inflate.
    if (zip_stat_index(archive_, index, 0, &stat) != 0 || (stat.valid & needed) != needed ||
        stat.encryption_method != ZIP_EM_NONE || stat.comp_size > max_entry_size ||
        (stat.comp_method != ZIP_CM_STORE && stat.comp_method != ZIP_CM_DEFLATE)) {
        // Rare entries are read whole here; libzip says what is wrong with a damaged one.
        stored.bytes = read(name);
        // Size and checksum are taken from the unpacked data, so they describe what bytes now
        // holds rather than the compressed form.
        stored.size = stored.bytes.size();
        stored.crc32 = data_crc32(stored.bytes);
        return stored;
    }
    // The limit is applied to the unpacked size, because inflate_stored will allocate that much;
    // the compressed size was tested above.
    const EntryHandle entry =
        open_entry(archive_, path_, index, name, stat.size, ZIP_FL_COMPRESSED);
    // The buffer is sized by comp_size, as the flag makes libzip return the bytes as stored. The
    // checksum covers the unpacked data, so comparing it is left to inflate_stored.
    stored.bytes = read_declared(entry.file, stat.comp_size, path_, name);
    stored.deflated = stat.comp_method == ZIP_CM_DEFLATE;
    stored.crc32 = stat.crc;
    stored.size = stat.size;
    return stored;
}

// Reads the stored bytes through and drops them, without unpacking or comparing the checksum, so
// success says only that the bytes can be read in full.
void ZipReader::check_stored(std::string_view name) const {
    const std::uint64_t index = index_of(name);
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive_, index, 0, &stat) != 0 || (stat.valid & ZIP_STAT_COMP_SIZE) == 0) {
        throw ZipError(fmt::format("{}: entry \"{}\" is damaged: {}", path_.string(), name,
                                   zip_strerror(archive_)));
    }
    EntryHandle entry{zip_fopen_index(archive_, index, ZIP_FL_COMPRESSED)};
    if (entry.file == nullptr) {
        throw ZipError(fmt::format("{}: entry \"{}\" is damaged: its data cannot be found: {}",
                                   path_.string(), name, zip_strerror(archive_)));
    }
    // One fixed buffer is reused for each read, so memory use does not grow with the entry.
    std::string buffer(64 * 1024, '\0');
    std::uint64_t total = 0;
    for (;;) {
        const zip_int64_t got = zip_fread(entry.file, buffer.data(), buffer.size());
        if (got < 0) {
            throw ZipError(fmt::format("{}: entry \"{}\" is damaged: {}", path_.string(), name,
                                       zip_file_strerror(entry.file)));
        }
        if (got == 0) {
            break;
        }
        // For a declared 100000 bytes, reads of 65536 and 34464 add up and pass; a stream that
        // stops at 90000 is reported below.
        total += static_cast<std::uint64_t>(got);
    }
    // The stream may end before the bytes the directory declares, which a copy takes all of.
    if (total != stat.comp_size) {
        throw ZipError(fmt::format("{}: entry \"{}\" is damaged: its stored data ends after {} "
                                   "of {} bytes",
                                   path_.string(), name, total, stat.comp_size));
    }
}

} // namespace lirane
