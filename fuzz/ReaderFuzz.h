#pragma once

#include "Base/Console.h"
#include "Base/JsonDocument.h"
#include "Base/TextFile.h"
#include "ModuleFolders/FileOutputer/BaseTranslatedWriter.h"
#include "ModuleFolders/FileReader/BaseSourceReader.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace lirane::fuzz {

// A private folder for the files one run writes; the readers take paths, not bytes.
inline const std::filesystem::path& work_folder() {
    static const std::filesystem::path folder = [] {
        auto path =
            std::filesystem::temp_directory_path() / ("lirane-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(work_folder(), ec);
        });
        return path;
    }();
    return folder;
}

// Feeds the bytes to the reader as a file of its extension. Refusing a file with a clear error
// (std::runtime_error) is the expected way to fail; any other exception or a crash is a fault.
// What it reads must be written back by the format's writer as valid JSON.
template <class Reader, class Writer>
int read_and_write_back(const std::uint8_t* data, std::size_t size) {
    static std::ostream silent(nullptr); // warnings about bad files are expected here
    Console::instance().set_output(&silent, false);
    // A new name each time: readers keep the last file they parsed, keyed by its path.
    static std::uint64_t counter = 0;
    const auto name = std::to_string(counter++);
    const auto source = work_folder() / (name + "." + Reader::EXTENSION);
    const auto output = work_folder() / (name + ".out");
    std::ofstream(source, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    Reader reader(ReaderInitParams{InputConfig{work_folder()}, {}});
    reader.can_read_by_content(source);
    CacheFilePtr file;
    try {
        file = reader.on_read_source(source, PreReadMetadata{});
    } catch (const std::runtime_error&) {
    }
    if (file && file->item_count() > 0) {
        Writer writer(WriterInitParams{});
        writer.on_write_translated(output, *file, PreWriteMetadata{}, source);
        try {
            JsonDocument written(read_text_file(output), "output");
        } catch (const JsonSyntaxError&) {
            std::abort(); // the writer produced something that is not JSON
        }
    }
    std::error_code ec;
    std::filesystem::remove(source, ec);
    std::filesystem::remove(output, ec);
    return 0;
}

} // namespace lirane::fuzz

// Each target defines its reader and writer and includes this file's entry point by
// LIRANE_FUZZ_READER(Reader, Writer).
#define LIRANE_FUZZ_READER(Reader, Writer)                                                         \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {            \
        return lirane::fuzz::read_and_write_back<Reader, Writer>(data, size);                      \
    }
