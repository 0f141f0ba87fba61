#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lirane {

// An entry's data compressed before it is handed to the archive writer, so that the entries of
// a book can be compressed on every core at once while the writer only copies bytes.
struct DeflatedData {
    std::string bytes;       // a raw deflate stream, as a ZIP entry stores it
    std::uint32_t crc32 = 0; // of the data before compression
    std::uint64_t size = 0;  // of the data before compression
};

// Compresses `data` at the usual level (6). Safe to call from any thread: each thread keeps
// its own compressor.
DeflatedData deflate_data(std::string_view data);

} // namespace lirane
