#pragma once

#include "Base/JsonDocument.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

namespace lirane {

// The JSON document of a source file. The automatic type asks the content test of every JSON
// format about one file before one of them reads it, so the document of the last file asked
// about is kept (per thread, checked against the file's size and time) and each file is read
// and parsed once. A file that is not valid JSON is reported once, as a warning naming the
// file, the line and the column; every call for it then throws JsonSyntaxError.
std::shared_ptr<const JsonDocument> json_document_of(const std::filesystem::path& path);

// Whether the file is JSON that the test accepts; a file that cannot be read or parsed is not.
bool json_content_is(const std::filesystem::path& path,
                     const std::function<bool(const JsonDocument&)>& test);

// Whether the document is a list whose every element is an object with that member (an empty
// list is): the shape the list formats tell themselves apart by.
bool is_list_of_objects_with(const JsonDocument& document, std::string_view member);

// The document for a reader: null, after the warning, when the file is not valid JSON, so
// that the read goes on with the other files.
std::shared_ptr<const JsonDocument> json_document_or_skip(const std::filesystem::path& path);

} // namespace lirane
