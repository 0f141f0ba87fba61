#pragma once

#include "ModuleFolders/Cache/CacheProject.h"

#include <filesystem>
#include <string_view>

namespace lirane {

// Reads the JSON form of a project. A fast decode straight into records handles files as the
// program writes them; anything it does not expect goes through the lenient rules (undeclared keys
// ignored, missing keys defaulted, scalars converted), and a top-level array is migrated
// from the old list format. Failures throw CacheFormatError naming `source_name` and the
// place of the fault.
CacheProjectPtr read_cache_text(std::string_view text, const std::string& source_name);
CacheProjectPtr read_cache_file(const std::filesystem::path& path);

// The fast path alone: the project, or null when the text is not in the form the program
// writes (any JSON layout of it is accepted).
CacheProjectPtr read_written_form(std::string_view text);

// The lenient path alone (used after a plain JSON parse, and by tests to compare both).
CacheProjectPtr project_from_json(const Json& document, const std::string& source_name);

} // namespace lirane
