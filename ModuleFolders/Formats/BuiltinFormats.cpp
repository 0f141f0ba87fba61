/*
 * Builds the format list once, on first use, and derives the reader and writer lists from it.
 */
#include "ModuleFolders/Formats/BuiltinFormats.h"

#include "ModuleFolders/Formats/AutoType/AutoTypeFormat.h"
#include "ModuleFolders/Formats/BuiltinFormatList.h"

namespace lirane {

namespace {

std::vector<FileFormat> with_automatic_type(std::vector<FileFormat> formats) {
    // The automatic type is made before it is appended, so it does not contain itself.
    formats.push_back(formats::autotype(formats));
    return formats;
}

} // namespace

const std::vector<FileFormat>& builtin_formats() {
    static const std::vector<FileFormat> formats = with_automatic_type(builtin_format_list());
    return formats;
}

std::vector<ReaderFactory> builtin_readers() {
    return readers_of(builtin_formats());
}

std::vector<WriterFactory> builtin_writers() {
    return writers_of(builtin_formats());
}

} // namespace lirane
