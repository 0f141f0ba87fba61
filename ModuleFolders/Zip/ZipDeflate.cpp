#include "ModuleFolders/Zip/ZipDeflate.h"

#include <libdeflate.h>

#include <memory>
#include <new>
#include <stdexcept>

namespace lirane {

namespace {

constexpr int COMPRESSION_LEVEL = 6;

struct FreeCompressor {
    void operator()(libdeflate_compressor* compressor) const {
        libdeflate_free_compressor(compressor);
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

} // namespace

DeflatedData deflate_data(std::string_view data) {
    libdeflate_compressor& compressor = thread_compressor();
    DeflatedData deflated;
    deflated.size = data.size();
    deflated.crc32 = libdeflate_crc32(0, data.data(), data.size());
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
