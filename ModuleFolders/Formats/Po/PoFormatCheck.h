#pragma once

#include "ModuleFolders/Formats/Po/PoCatalogue.h"

#include <optional>
#include <string>

namespace lirane {

// Why `msgfmt --check-format` would refuse the entry's msgstr (its format directives do not
// match the msgid's, for the formats its flags name), or none.
std::optional<std::string> po_format_problem(const PoEntry& entry);

} // namespace lirane
