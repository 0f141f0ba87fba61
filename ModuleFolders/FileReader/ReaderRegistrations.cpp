// The built-in readers in registration order. The order is what the start page lists and
// what the automatic type tries, so a new format goes into its place in this list.
#include "ModuleFolders/FileReader/FileReader.h"
#include "ModuleFolders/FileReader/MdReader.h"
#include "ModuleFolders/FileReader/TxtReader.h"

namespace lirane {

void register_builtin_readers(FileReader& file_reader) {
    file_reader.register_reader(reader_factory<TxtReader>());
    file_reader.register_reader(reader_factory<MdReader>());
}

} // namespace lirane
