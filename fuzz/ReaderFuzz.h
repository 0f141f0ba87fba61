#pragma once

#include "Base/Console.h"
#include "Base/JsonDocument.h"
#include "Base/TextFile.h"
#include "ModuleFolders/FileOutputer/BaseTranslatedWriter.h"
#include "ModuleFolders/FileReader/BaseSourceReader.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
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

// What a target asks of the written file, given the source's bytes and its decoded encoding.
using OutputCheck = bool (*)(std::string_view source, const std::string& encoding,
                             const std::string& output);

// JSON formats must write valid JSON whatever they were given.
inline bool is_json(std::string_view, const std::string&, const std::string& output) {
    try {
        JsonDocument written(output, "output");
        return true;
    } catch (const JsonSyntaxError&) {
        return false;
    }
}

// Formats that keep everything but the texts must give back a UTF-8 source unchanged when
// nothing is translated.
inline bool is_unchanged(std::string_view source, const std::string& encoding,
                         const std::string& output) {
    std::string name;
    for (const char c : encoding) {
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const bool utf8 = name == "utf-8" || name == "ascii" || name == "us-ascii";
    return !utf8 || output == source;
}

// Feeds the bytes to the reader as a file of its extension. Refusing a file with a clear error
// (std::runtime_error) is the expected way to fail; any other exception or a crash is a fault,
// and so is a written file that fails the target's check.
template <class Reader, class Writer>
int read_and_write_back(const std::uint8_t* data, std::size_t size, OutputCheck check) {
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
    PreReadMetadata metadata;
    try {
        metadata = reader.pre_read_source(source);
        file = reader.on_read_source(source, metadata);
    } catch (const std::runtime_error&) {
    }
    if (file && file->item_count() > 0) {
        Writer writer(WriterInitParams{});
        writer.on_write_translated(output, *file, PreWriteMetadata{}, source);
        const std::string_view bytes(reinterpret_cast<const char*>(data), size);
        if (!check(bytes, metadata.encoding, read_text_file(output))) {
            std::abort(); // reported by libFuzzer with the input that caused it
        }
    }
    std::error_code ec;
    std::filesystem::remove(source, ec);
    std::filesystem::remove(output, ec);
    return 0;
}

} // namespace lirane::fuzz

// A target names its reader, its writer and the check of what is written back.
#define LIRANE_FUZZ_READER(Reader, Writer, check)                                                  \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {            \
        return lirane::fuzz::read_and_write_back<Reader, Writer>(data, size, check);               \
    }
