#include "ModuleFolders/Formats/AutoType/AutoTypeFormat.h"

#include "ModuleFolders/Formats/AutoType/AutoTypeReader.h"
#include "ModuleFolders/Formats/AutoType/AutoTypeWriter.h"
#include "ModuleFolders/Formats/AutoType/ReaderAmbiguity.h"

namespace lirane::formats {

FileFormat autotype(const std::vector<FileFormat>& formats) {
    std::vector<ReaderFactory> readers = readers_of(formats);
    verify_reader_factories(readers);
    // Every file of a mixed project is named alike: the translated suffix beside the others,
    // bilingual copies in one folder; the inner writers are given the input root themselves.
    OutputNaming naming;
    naming.bilingual_folder = "bilingual_auto";
    naming.gets_input_root = false;
    FileFormat format{reader_factory<AutoTypeReader>(std::move(readers)),
                      writer_factory<AutoTypeWriter>(writers_of(formats))};
    format.writer.naming = std::move(naming);
    return format;
}

} // namespace lirane::formats
