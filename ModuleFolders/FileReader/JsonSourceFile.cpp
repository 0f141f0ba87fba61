/*
 * Loads JSON source files through a one-entry memo per thread and offers shape tests on the parsed
 * document. json_document_of does the work and remembers either the document or its syntax error;
 * json_content_is turns failures into false, and json_document_or_skip turns only a syntax error
 * into null.
 */
#include "ModuleFolders/FileReader/JsonSourceFile.h"

#include "Base/Base.h"
#include "Base/TextFile.h"

#include <optional>

namespace lirane {

namespace {

struct ParsedFile {
    std::filesystem::path path;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type time;
    std::shared_ptr<const JsonDocument> document;
    // Set when parsing failed; document is then null.
    std::optional<JsonSyntaxError> error;
};

thread_local ParsedFile last_parsed;

} // namespace

// The returned pointer shares ownership, so a document stays alive after the memo has moved on to
// another file.
std::shared_ptr<const JsonDocument> json_document_of(const std::filesystem::path& path) {
    const auto size = std::filesystem::file_size(path);
    const auto time = std::filesystem::last_write_time(path);
    auto& memo = last_parsed;
    if (memo.path != path || memo.size != size || memo.time != time) {
        // The key is stored before parsing, so a syntax error is remembered with it and later
        // calls throw without parsing or warning again.
        memo = ParsedFile{path, size, time, nullptr, std::nullopt};
        try {
            memo.document =
                std::make_shared<const JsonDocument>(read_text_file(path), path.string());
        } catch (const JsonSyntaxError& e) {
            memo.error = e;
            Base::warning(std::string(e.what()) + "; the file is skipped.");
        } catch (...) {
            // Resetting the key matters: left in place, it would match on the next call and return
            // a null document.
            memo = ParsedFile{}; // an unreadable file is asked about afresh next time
            throw;
        }
    }
    if (memo.error) {
        throw *memo.error;
    }
    return memo.document;
}

bool json_content_is(const std::filesystem::path& path,
                     const std::function<bool(const JsonDocument&)>& test) {
    try {
        return test(*json_document_of(path));
    } catch (const std::exception&) {
        // Also covers exceptions thrown by the test itself.
        return false;
    }
}

bool is_list_of_objects_with(const JsonDocument& document, std::string_view member) {
    if (document.root().kind != JsonNode::Kind::Array) {
        return false;
    }
    bool all = true;
    document.for_each_child(document.root(), [&](const JsonNode& entry) {
        // The callback cannot stop the iteration, so once one entry fails the rest are passed over
        // here. For member "a", [{"a":1},{"b":2}] fails at the second entry.
        if (!all || entry.kind != JsonNode::Kind::Object) {
            all = false;
            return;
        }
        bool found = false;
        document.for_each_child(
            entry, [&](const JsonNode& field) { found = found || document.key(field) == member; });
        all = found;
    });
    return all;
}

std::shared_ptr<const JsonDocument> json_document_or_skip(const std::filesystem::path& path) {
    try {
        return json_document_of(path);
    } catch (const JsonSyntaxError&) {
        // Other failures, such as a file that cannot be read, still reach the caller.
        return nullptr;
    }
}

} // namespace lirane
