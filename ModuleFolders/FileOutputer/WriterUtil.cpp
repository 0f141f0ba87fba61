#include "ModuleFolders/FileOutputer/WriterUtil.h"

#include "Base/TextCodec.h"
#include "Base/TextFile.h"
#include "ModuleFolders/Cache/CacheTypes.h"

namespace lirane {

namespace {

// Small enough to stay in the processor's cache between being made and being written.
constexpr std::size_t OUTPUT_PIECE_BYTES = 256 << 10;

// Outputs are made again from the project's cache at any time, so they are not flushed to
// disk before they replace a file: that waits for the disk to take every output, and a crash
// of the program still leaves the old file or the new one.
constexpr Durability OUTPUT_DURABILITY = Durability::SURVIVES_PROGRAM_CRASH;

void write_output_file(const std::filesystem::path& path, std::string_view content) {
    write_file_atomically(path, content, DEFAULT_FILE_PERMISSIONS, OUTPUT_DURABILITY);
}

std::string with_platform_line_separators(std::string_view text) {
    if (std::string_view(PLATFORM_LINE_SEPARATOR) == "\n") {
        return std::string(text);
    }
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n') {
            out += PLATFORM_LINE_SEPARATOR;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

void write_text_output(const std::filesystem::path& path, std::string_view text,
                       const std::string& encoding) {
    write_output_file(path, encode_text(with_platform_line_separators(text), encoding));
}

void write_text_output_verbatim(const std::filesystem::path& path, std::string_view text,
                                const std::string& encoding) {
    // UTF-8 goes out as it is: a large output is not copied once more.
    if (is_utf8_name(encoding)) {
        write_output_file(path, text);
        return;
    }
    write_output_file(path, encode_text(text, encoding));
}

void write_text_output_verbatim(const std::filesystem::path& path, const std::string& encoding,
                                const std::function<void(ChunkedOutput&)>& produce) {
    if (!is_utf8_name(encoding)) {
        ChunkedOutput whole;
        produce(whole);
        write_text_output_verbatim(path, whole.text(), encoding);
        return;
    }
    AtomicFileWriter file(path, DEFAULT_FILE_PERMISSIONS, OUTPUT_DURABILITY);
    ChunkedOutput out([&](std::string_view piece) { file.write(piece); }, OUTPUT_PIECE_BYTES);
    produce(out);
    out.flush();
    file.commit();
}

} // namespace lirane
