/*
 * Opens a workbook from a zip file by giving the main constructor a function that reads parts by
 * name. The function shares ownership of the zip reader, so the archive lives as long as the
 * function does. An exact name is tried first, and only then are the entries searched without
 * regard to case; a name found neither way gives nullopt.
 */
#include "ModuleFolders/Xlsx/XlsxWorkbook.h"

#include "ModuleFolders/Zip/ZipReader.h"

#include <algorithm>
#include <cctype>

namespace lirane {

namespace {

bool same_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

XlsxWorkbook::XlsxWorkbook(const std::filesystem::path& path)
    : XlsxWorkbook(path.string(),
                   [zip = std::make_shared<ZipReader>(path)](
                       const std::string& name) -> std::optional<std::string> {
                       if (zip->contains(name)) {
                           return zip->read(name);
                       }
                       // Part names compare without regard to case in the package format.
                       const auto& names = zip->entry_names();
                       const auto found =
                           std::find_if(names.begin(), names.end(), [&](const std::string& entry) {
                               return same_ignoring_case(entry, name);
                           });
                       // The entry is read under the archive's own spelling, not the one asked
                       // for.
                       return found == names.end() ? std::nullopt
                                                   : std::optional(zip->read(*found));
                   }) {}

} // namespace lirane
