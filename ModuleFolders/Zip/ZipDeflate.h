#pragma once

#include "ModuleFolders/Zip/ZipReader.h"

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

// Compresses `data` quickly, at libdeflate's fastest level. Safe to call from any thread: each
// thread keeps its own compressor.
DeflatedData deflate_data(std::string_view data);

// The data an entry read by ZipReader::read_stored holds, checked against its size and CRC.
// Safe to call from any thread. Throws ZipError naming the archive and the entry when the data
// is damaged.
std::string inflate_stored(ZipStoredEntry entry);

// The CRC-32 a ZIP entry records for its data.
std::uint32_t data_crc32(std::string_view data);

} // namespace lirane
