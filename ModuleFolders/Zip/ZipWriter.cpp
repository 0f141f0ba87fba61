#include "ModuleFolders/Zip/ZipWriter.h"

#include <fmt/format.h>
#include <zip.h>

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
    const std::string& kept = pending_data_.emplace_back(std::move(data));
    zip_source_t* source = zip_source_buffer(archive_, kept.data(), kept.size(), 0);
    add_source(name, source, compression == Compression::Store ? ZIP_CM_STORE : ZIP_CM_DEFLATE);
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
