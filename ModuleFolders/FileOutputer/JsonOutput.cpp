/*
 * Lets JSON writers start from the source file's own document, replace just the strings that
 * changed, and otherwise dump a value afresh as UTF-8. A null layout is the signal to take the
 * second way.
 */
#include "ModuleFolders/FileOutputer/JsonOutput.h"

#include "Base/TextFile.h"
#include "ModuleFolders/FileOutputer/WriterUtil.h"

namespace lirane {

std::shared_ptr<const JsonDocument> source_json_layout(const std::filesystem::path& source_path) {
    try {
        // This check can throw as well, for instance when a parent folder denies access, so it
        // sits inside the try and such a failure also ends in null.
        if (!std::filesystem::is_regular_file(source_path)) {
            return nullptr;
        }
        return std::make_shared<const JsonDocument>(read_text_file(source_path),
                                                    source_path.string());
    } catch (const std::exception&) {
        return nullptr;
    }
}

void write_json_output(const std::filesystem::path& path, const Json& value) {
    write_text_output(path, dump_json(value), "utf-8");
}

bool has_translation(const CacheItem& item) {
    const auto status = item.translation_status();
    return status == TranslationStatus::TRANSLATED || status == TranslationStatus::POLISHED;
}

void set_string(JsonRewrite& rewrite, const JsonDocument& document, const JsonNode& node,
                const std::string& text) {
    if (document.string_value(node) != text) {
        rewrite.replace(node, json_string_literal(text, document.escape_style()));
    }
}

} // namespace lirane
