#pragma once

#include "Base/Json.h"

#include <string>

namespace lirane {

// The system-prompt blocks built from the rule tables, shared by the translation, local-model
// and polishing builders. `texts` is the chunk map; each block begins with its own "\n" and is
// empty when nothing in the chunk calls for it.

// Glossary entries whose `src` occurs in some text, ignoring letter case.
std::string glossary_block(const Json& entries, const Json& texts, bool chinese);

// Non-translation markers found in the texts: matches of an entry's `regex`, else its
// `markers` where they occur; each marker once, with the remark of its first entry.
std::string non_translation_block(const Json& entries, const Json& texts, bool chinese);

} // namespace lirane
