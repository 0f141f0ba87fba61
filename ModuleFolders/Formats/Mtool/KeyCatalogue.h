#pragma once

#include "Base/JsonDocument.h"

#include <string_view>

namespace lirane {

// Whether a member name looks like a program's message identifier ("theme.CodeBlock.copy",
// "nav_home", "errorTitle"): ASCII letters, digits, dots, underscores and dashes, starting
// with a letter or an underscore, no blanks.
bool is_identifier_key(std::string_view key);

// Whether a flat object of strings is a program's message catalogue (web frameworks keep
// their translations this way) rather than an MTool text table: every member name is an
// identifier, at least one has the dots, underscores, dashes or inner capitals that join
// words in identifiers (so that a table of single source words stays a table), and no value
// repeats its name (an MTool table starts with every value equal to its name). Its names are
// looked up by the program and must never be translated.
bool is_key_catalogue(const JsonDocument& document);

} // namespace lirane
