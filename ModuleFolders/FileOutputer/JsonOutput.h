#pragma once

#include "Base/Json.h"
#include "Base/JsonDocument.h"
#include "ModuleFolders/Cache/CacheItem.h"

#include <filesystem>
#include <memory>

namespace lirane {

// The source file's JSON, so a writer can keep its layout; null when it is gone or no longer
// valid JSON (the writer then writes its own form).
std::shared_ptr<const JsonDocument> source_json_layout(const std::filesystem::path& source_path);

// Writes a JSON value as the program writes JSON (4-space indentation, UTF-8, non-ASCII as
// itself), replacing any file of that name atomically.
void write_json_output(const std::filesystem::path& path, const Json& value);

// Whether an item carries a translation of its own (translated or polished).
bool has_translation(const CacheItem& item);

// Sets a kept string node to a new text: the source's bytes stay when the text is unchanged
// (so its escapes survive), else the text is written in the document's escape style.
void set_string(JsonRewrite& rewrite, const JsonDocument& document, const JsonNode& node,
                const std::string& text);

} // namespace lirane
