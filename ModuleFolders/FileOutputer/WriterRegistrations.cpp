// The built-in writers in registration order. A new format goes into its place in this list.
#include "ModuleFolders/FileOutputer/FileOutputer.h"
#include "ModuleFolders/FileOutputer/MdWriter.h"
#include "ModuleFolders/FileOutputer/TxtWriter.h"

namespace lirane {

void register_builtin_writers(FileOutputer& file_outputer) {
    file_outputer.register_writer(writer_factory<TxtWriter>());
    file_outputer.register_writer(writer_factory<MdWriter>());
}

} // namespace lirane
