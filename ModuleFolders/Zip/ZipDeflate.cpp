#include "ModuleFolders/Zip/ZipDeflate.h"

#include <fmt/format.h>
#include <libdeflate.h>

#include <memory>
#include <new>
#include <stdexcept>

namespace lirane {

namespace {

// libdeflate's fastest level: on books' markup it writes entries within a few percent of the
// size zlib's usual level gives, in about half the time of libdeflate's own usual level (6).
constexpr int COMPRESSION_LEVEL = 1;

struct FreeCompressor {
    void operator()(libdeflate_compressor* compressor) const {
        libdeflate_free_compressor(compressor);
    }
    void operator()(libdeflate_decompressor* decompressor) const {
        libdeflate_free_decompressor(decompressor);
    }
};

libdeflate_compressor& thread_compressor() {
    // A compressor holds about a megabyte of tables; making one per entry would cost more
    // than compressing a chapter.
    thread_local const std::unique_ptr<libdeflate_compressor, FreeCompressor> compressor(
        libdeflate_alloc_compressor(COMPRESSION_LEVEL));
    if (!compressor) {
        throw std::bad_alloc();
    }
    return *compressor;
}

libdeflate_decompressor& thread_decompressor() {
    thread_local const std::unique_ptr<libdeflate_decompressor, FreeCompressor> decompressor(
        libdeflate_alloc_decompressor());
    if (!decompressor) {
        throw std::bad_alloc();
    }
    return *decompressor;
}

[[noreturn]] void damaged(const ZipStoredEntry& entry, std::string_view what) {
    throw ZipError(
        fmt::format("{}: entry \"{}\" is damaged: {}", entry.archive.string(), entry.name, what));
}

} // namespace

std::uint32_t data_crc32(std::string_view data) {
    return libdeflate_crc32(0, data.data(), data.size());
}

std::string inflate_stored(ZipStoredEntry entry) {
    std::string data;
    if (!entry.deflated) {
        data = std::move(entry.bytes);
        if (data.size() != entry.size) {
            damaged(entry,
                    fmt::format("it holds {} bytes, not its declared {}", data.size(), entry.size));
        }
    } else {
        data.resize(static_cast<std::size_t>(entry.size));
        std::size_t read_bytes = 0;
        // Bytes after the end of the stream are allowed, as other readers allow them; the
        // data itself must fill the declared size exactly.
        switch (libdeflate_deflate_decompress_ex(&thread_decompressor(), entry.bytes.data(),
                                                 entry.bytes.size(), data.data(), data.size(),
                                                 &read_bytes, nullptr)) {
        case LIBDEFLATE_SUCCESS:
            break;
        case LIBDEFLATE_SHORT_OUTPUT:
            damaged(entry, fmt::format("it ends before its declared {} bytes", entry.size));
        case LIBDEFLATE_INSUFFICIENT_SPACE:
            damaged(entry, fmt::format("it holds more than its declared {} bytes", entry.size));
        default:
            damaged(entry, "its compressed data is broken");
        }
    }
    if (data_crc32(data) != entry.crc32) {
        damaged(entry, "its checksum does not match its data");
    }
    return data;
}

DeflatedData deflate_data(std::string_view data) {
    libdeflate_compressor& compressor = thread_compressor();
    DeflatedData deflated;
    deflated.size = data.size();
    deflated.crc32 = data_crc32(data);
    deflated.bytes.resize(libdeflate_deflate_compress_bound(&compressor, data.size()));
    const std::size_t written = libdeflate_deflate_compress(
        &compressor, data.data(), data.size(), deflated.bytes.data(), deflated.bytes.size());
    if (written == 0) {
        // Cannot happen with a buffer of the bound's size; never write a broken entry.
        throw std::logic_error("deflate output exceeded its bound");
    }
    deflated.bytes.resize(written);
    deflated.bytes.shrink_to_fit();
    return deflated;
}

} // namespace lirane
