#include "ModuleFolders/Zip/ZipWriter.h"

#include <fmt/format.h>
#include <zip.h>

#include <algorithm>
#include <cstring>

namespace lirane {

ZipWriter::ZipWriter(std::filesystem::path path) : path_(std::move(path)) {
    int code = 0;
    // ZIP_TRUNCATE: an older file at the path is never read; libzip replaces it only when
    // the new archive is complete.
    archive_ = zip_open(path_.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (archive_ == nullptr) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const std::string text = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw ZipError(fmt::format("{} cannot be created: {}", path_.string(), text));
    }
}

ZipWriter::~ZipWriter() {
    if (archive_ != nullptr) {
        zip_discard(archive_);
    }
}

void ZipWriter::fail(std::string_view what) const {
    throw ZipError(fmt::format("{}: {}: {}", path_.string(), what, zip_strerror(archive_)));
}

void ZipWriter::add_source(const std::string& name, zip_source_t* source, int method) {
    if (source == nullptr) {
        fail(fmt::format("entry \"{}\" cannot be prepared", name));
    }
    const zip_int64_t index = zip_file_add(archive_, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        fail(fmt::format("entry \"{}\" cannot be added", name));
    }
    if (method >= 0 &&
        zip_set_file_compression(archive_, static_cast<zip_uint64_t>(index), method, 0) != 0) {
        fail(fmt::format("entry \"{}\" cannot be compressed", name));
    }
}

void ZipWriter::add(std::string name, std::string data, Compression compression) {
    if (compression == Compression::Deflate) {
        add(std::move(name), deflate_data(data));
        return;
    }
    const std::string& kept = pending_data_.emplace_back(std::move(data));
    zip_source_t* source = zip_source_buffer(archive_, kept.data(), kept.size(), 0);
    add_source(name, source, ZIP_CM_STORE);
}

namespace {

// The state of a source whose bytes are a deflate stream already.
struct DeflatedSource {
    DeflatedData entry;
    std::size_t offset = 0;
    zip_error_t error{};
};

// Its stat says the bytes are deflated, with the size and CRC of the data inside, so libzip
// copies them instead of compressing them again.
zip_int64_t read_deflated(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto* source = static_cast<DeflatedSource*>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        source->offset = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        const std::size_t count = std::min<std::size_t>(
            static_cast<std::size_t>(length), source->entry.bytes.size() - source->offset);
        std::memcpy(data, source->entry.bytes.data() + source->offset, count);
        source->offset += count;
        return static_cast<zip_int64_t>(count);
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        if (length < sizeof(zip_stat_t)) {
            zip_error_set(&source->error, ZIP_ER_INVAL, 0);
            return -1;
        }
        auto* stat = static_cast<zip_stat_t*>(data);
        zip_stat_init(stat);
        stat->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC |
                      ZIP_STAT_ENCRYPTION_METHOD;
        stat->size = source->entry.size;
        stat->comp_size = source->entry.bytes.size();
        stat->comp_method = ZIP_CM_DEFLATE;
        stat->encryption_method = ZIP_EM_NONE;
        stat->crc = source->entry.crc32;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&source->error, data, length);
    case ZIP_SOURCE_FREE:
        zip_error_fini(&source->error);
        delete source;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              -1);
    default:
        zip_error_set(&source->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

} // namespace

void ZipWriter::add(std::string name, DeflatedData data) {
    auto* state = new DeflatedSource{std::move(data)};
    zip_error_init(&state->error);
    zip_source_t* source = zip_source_function(archive_, read_deflated, state);
    if (source == nullptr) {
        zip_error_fini(&state->error);
        delete state;
    }
    // No compression is set: the archive's default takes the method the source's stat gives.
    add_source(name, source, -1);
}

void ZipWriter::copy(const ZipReader& from, std::string_view name) {
    const std::uint64_t index = from.index_of(name);
    // The whole entry (start 0, length -1) is taken as it is stored, still compressed.
    zip_source_t* source = zip_source_zip(archive_, from.archive_, index, 0, 0, -1);
    add_source(std::string(name), source, -1);
    copied_.emplace_back(&from, std::string(name));
}

void ZipWriter::finish() {
    if (zip_get_num_entries(archive_, 0) <= 0) {
        // libzip writes no file for an empty archive; say so rather than report success.
        throw ZipError(
            fmt::format("{}: nothing to write: the archive has no entries", path_.string()));
    }
    if (zip_close(archive_) != 0) {
        // libzip's own message ("Invalid argument") does not say that a copied entry was
        // damaged in its source; name the entry when that is the cause.
        for (const auto& [from, name] : copied_) {
            from->check_stored(name);
        }
        fail("the archive cannot be written");
    }
    archive_ = nullptr;
    pending_data_.clear();
    copied_.clear();
}

} // namespace lirane
