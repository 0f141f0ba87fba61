#include "ModuleFolders/Formats/Po/PoCatalogue.h"
#include "ModuleFolders/Formats/Po/PoReader.h"
#include "ModuleFolders/Formats/Po/PoWriter.h"

#include "ReaderFuzz.h"

// libgettextpo 0.21 loses a few bytes of some entries it reads (a plain C program that only
// reads and frees a catalogue shows it too); they are the library's, not the reader's.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libgettextpo.so\n";
}

namespace {

// Whatever was read, the catalogue written from it must read again.
bool reads_back(std::string_view, const std::string&, const std::string& output) {
    const auto path = lirane::fuzz::work_folder() / "written.po";
    std::ofstream(path, std::ios::binary) << output;
    try {
        lirane::read_po_catalogue(path);
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

} // namespace

LIRANE_FUZZ_READER(lirane::PoReader, lirane::PoWriter, reads_back)
