/*
 * Runs a translated write in three steps and settles the output's encoding in the first. That
 * choice reaches on_write_translated as metadata, and the last step runs only when the write did
 * not throw.
 */
#include "ModuleFolders/FileOutputer/BaseTranslatedWriter.h"

#include "Base/Base.h"
#include "Base/TextCodec.h"
#include "ModuleFolders/FileOutputer/WriterUtil.h"

#include <fmt/format.h>

namespace lirane {

namespace {

// UTF-8 and names starting with "non_text" pass without a look at the texts. Otherwise empty texts
// are skipped, and the first one that cannot be encoded ends the scan.
bool fits_encoding(const CacheFile& file, const std::string& encoding) {
    if (is_utf8_name(encoding) || encoding.starts_with("non_text")) {
        return true;
    }
    for (const auto& item : file.items()) {
        const std::string text = item->final_text();
        if (!text.empty() && !can_encode(text, encoding)) {
            return false;
        }
    }
    return true;
}

} // namespace

void BaseTranslatedWriter::write_translated_file(const std::filesystem::path& output_path,
                                                 const CacheFile& file,
                                                 const std::filesystem::path& source_path) {
    const PreWriteMetadata metadata = pre_write_translated(output_path, file);
    on_write_translated(output_path, file, metadata, source_path);
    post_write_translated(output_path);
}

PreWriteMetadata
BaseTranslatedWriter::pre_write_translated(const std::filesystem::path& output_path,
                                           const CacheFile& file) {
    // The source encoding is only ever kept for outputs named with the translated suffix;
    // outputs that replace their source's name exactly are UTF-8, quietly.
    const auto& suffix = output_config().translated_config.name_suffix;
    // The suffix may stand anywhere in the file name: "a_translated.txt" matches "_translated",
    // "a.txt" does not. An empty suffix is tested on its own because find() would match it in
    // every name.
    if (suffix.empty() || output_path.filename().string().find(suffix) == std::string::npos) {
        return PreWriteMetadata{"utf-8"};
    }
    const std::string source_encoding = file.encoding().empty() ? "utf-8" : file.encoding();
    const bool keep = output_config().keep_original_encoding;
    // The texts are scanned only when keeping is on. One text that does not fit turns the whole
    // file to UTF-8.
    const std::string chosen =
        keep && fits_encoding(file, source_encoding) ? source_encoding : "utf-8";
    Base::info(fmt::format("正在写入文件 {}, 使用编码: {} -> {}", output_path.string(),
                           source_encoding, chosen));
    return PreWriteMetadata{chosen};
}

} // namespace lirane
