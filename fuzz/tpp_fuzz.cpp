#include "ModuleFolders/Formats/Tpp/TPPReader.h"
#include "ModuleFolders/Formats/Tpp/TPPWriter.h"
#include "ModuleFolders/Xlsx/XlsxWorkbook.h"

#include "ReaderFuzz.h"

namespace {

// A written sheet must open again, in our reader as in any other.
bool is_workbook(std::string_view, const std::string&, const std::string& output) {
    const auto path = lirane::fuzz::work_folder() / "written.xlsx";
    std::ofstream(path, std::ios::binary).write(output.data(), std::streamsize(output.size()));
    lirane::XlsxWorkbook(path).active_sheet();
    return true;
}

} // namespace

LIRANE_FUZZ_READER(lirane::TPPReader, lirane::TPPWriter, is_workbook)
