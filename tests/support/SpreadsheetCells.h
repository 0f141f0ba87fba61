#pragma once

#include "Base/Json.h"
#include "Base/TextFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace lirane::test {

// The cells of a workbook's active sheet as Debian's python3-openpyxl reads them, as
// {"A1": value, ...} (empty cells left out), so that tests check written spreadsheets with a
// reader other than our own. `scratch` is a file the result passes through.
inline Json cells_by_openpyxl(const std::filesystem::path& workbook,
                              const std::filesystem::path& scratch) {
    const std::string command =
        "/usr/bin/python3 -c 'import json, sys, openpyxl\n"
        "sheet = openpyxl.load_workbook(sys.argv[1]).active\n"
        "json.dump({c.coordinate: c.value for row in sheet.iter_rows() for c in row "
        "if c.value is not None}, open(sys.argv[2], \"w\"), ensure_ascii=False)' '" +
        workbook.string() + "' '" + scratch.string() + "'";
    if (std::system(command.c_str()) != 0) {
        ADD_FAILURE() << "python3-openpyxl could not read " << workbook;
        return Json();
    }
    return parse_json(read_text_file(scratch), scratch.string());
}

} // namespace lirane::test
