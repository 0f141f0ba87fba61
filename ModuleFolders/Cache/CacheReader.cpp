#include "ModuleFolders/Cache/CacheReader.h"

#include "Base/TextFile.h"
#include "ModuleFolders/Cache/CacheMigration.h"
#include "ModuleFolders/Cache/CacheRecordJson.h"

#include <simdjson.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace lirane {

namespace {

// The fast path reads the form the program writes straight into records with a cursor over
// the text; anything it does not expect makes it give up, and the general parser with the
// lenient rules takes over.
using NotStrictForm = JsonCursor::Unexpected;

CacheProjectPtr read_strict(std::string_view text) {
    // Checked once for the whole text, so the cursor can take string bytes as they are.
    if (!simdjson::validate_utf8(text.data(), text.size())) {
        throw NotStrictForm{};
    }
    JsonCursor cursor(text);
    auto project = std::make_shared<CacheProject>();
    cache_dict::read_record(cursor, *project);
    if (!cursor.at_end()) {
        throw NotStrictForm{};
    }
    return project;
}

} // namespace

CacheProjectPtr project_from_json(const Json& document, const std::string& source_name) {
    if (document.is_object()) {
        return CacheProject::from_dict(document, source_name);
    }
    if (document.is_array()) {
        return migrate_old_cache(document, source_name);
    }
    throw CacheFormatError(source_name +
                           ": expected a project object or an old-format list, found " +
                           document.type_name());
}

CacheProjectPtr read_written_form(std::string_view text) {
    try {
        return read_strict(text);
    } catch (const NotStrictForm&) {
    } catch (const Json::exception&) {
    }
    return nullptr;
}

CacheProjectPtr read_cache_text(std::string_view text, const std::string& source_name) {
    if (auto project = read_written_form(text)) {
        return project;
    }
    try {
        return project_from_json(parse_json(text, source_name), source_name);
    } catch (const JsonSyntaxError& e) {
        throw CacheFormatError(e.what());
    }
}

CacheProjectPtr read_cache_file(const std::filesystem::path& path) {
    CacheProjectPtr project;
    {
        FileBytes file;
        try {
            file = read_file_bytes(path);
        } catch (const std::runtime_error& e) {
            throw CacheFormatError(e.what());
        }
        project = read_cache_text(file.text(), path.string());
    }
#ifdef __GLIBC__
    // The file's text is free now; hand it back to the system instead of keeping it in the
    // heap for the rest of the process's life.
    malloc_trim(0);
#endif
    return project;
}

} // namespace lirane
