#pragma once

#include "ModuleFolders/FileOutputer/BaseTranslationWriter.h"
#include "ModuleFolders/FileReader/BaseSourceReader.h"

#include <vector>

namespace lirane {

// How the start page names a format: the group it is listed under ("书籍", "字幕", ...; an
// interface text) and its badge there. A format without a group is not listed.
struct FormatBadge {
    const char* group = nullptr;
    const char* label = nullptr;
};

// Everything the program knows about one file format, declared once in the format's own
// folder: the project type and the extension (from the reader), how a reader is built, how a
// writer is built, where the writer's outputs go and what they are called, and its badge.
struct FileFormat {
    ReaderFactory reader;
    WriterFactory writer;
    FormatBadge badge;
};

// The format of a reader and a writer of the same project type, with the writer's outputs
// named as given.
template <class Reader, class Writer>
FileFormat file_format(OutputNaming naming, FormatBadge badge = {}) {
    static_assert(std::string_view(Reader::PROJECT_TYPE) == std::string_view(Writer::PROJECT_TYPE),
                  "a format's reader and writer are of one project type");
    FileFormat format{reader_factory<Reader>(), writer_factory<Writer>(), badge};
    format.writer.naming = std::move(naming);
    return format;
}

// The readers and the writers of formats, in their order.
inline std::vector<ReaderFactory> readers_of(const std::vector<FileFormat>& formats) {
    std::vector<ReaderFactory> readers;
    for (const auto& format : formats) {
        readers.push_back(format.reader);
    }
    return readers;
}

inline std::vector<WriterFactory> writers_of(const std::vector<FileFormat>& formats) {
    std::vector<WriterFactory> writers;
    for (const auto& format : formats) {
        writers.push_back(format.writer);
    }
    return writers;
}

} // namespace lirane
