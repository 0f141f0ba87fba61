#include "ModuleFolders/Formats/BuiltinFormats.h"

#include "ModuleFolders/Formats/BuiltinFormatList.h"

namespace lirane {

const std::vector<FileFormat>& builtin_formats() {
    static const std::vector<FileFormat> formats = builtin_format_list();
    return formats;
}

std::vector<ReaderFactory> builtin_readers() {
    std::vector<ReaderFactory> readers;
    for (const auto& format : builtin_formats()) {
        readers.push_back(format.reader);
    }
    return readers;
}

std::vector<WriterFactory> builtin_writers() {
    std::vector<WriterFactory> writers;
    for (const auto& format : builtin_formats()) {
        writers.push_back(format.writer);
    }
    return writers;
}

} // namespace lirane
