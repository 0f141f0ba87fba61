#include "ModuleFolders/Formats/Ass/AssWriter.h"

#include "Base/StringUtil.h"
#include "ModuleFolders/FileOutputer/WriterUtil.h"
#include "ModuleFolders/Formats/Ass/AssReader.h"
#include "ModuleFolders/Formats/Srt/TimedTextLayout.h"

namespace lirane {

namespace {

std::string extra_text(const CacheItem& item, const char* key) {
    const Json value = item.get_extra(key);
    return value.is_string() ? value.get<std::string>() : std::string();
}

// A Dialogue line's text up to the translated text: its fields and leading blocks.
std::string dialogue_start(const CacheItem& item) {
    return extra_text(item, "dialogue_prefix") + "," + extra_text(item, "leading_tags");
}

const TimedTextStyle ASS_STYLE{
    [](const CacheItem& item, const CacheFile& file, bool first) {
        return (first ? std::string() : file.line_ending()) + dialogue_start(item);
    },
    [](std::string_view text, const CacheFile& /*file*/) { return AssReader::field_of(text); }};

} // namespace

AssWriter::AssWriter(const WriterInitParams& params)
    : BaseTranslationWriter(params.output_config) {}

std::string AssWriter::translated_text(const CacheFile& file) {
    return rebuild_timed_text(file, ASS_STYLE);
}

std::string AssWriter::bilingual_text(const CacheFile& file) {
    return rebuild_with_source_text(
        file, ASS_STYLE, [](const CacheItem& item, const CacheFile& of) {
            const std::string final_text = item.final_text();
            if (is_blank(final_text)) {
                return std::string();
            }
            return of.line_ending() + dialogue_start(item) + AssReader::field_of(final_text);
        });
}

void AssWriter::on_write_translated(const std::filesystem::path& output_path, const CacheFile& file,
                                    const PreWriteMetadata& metadata,
                                    const std::filesystem::path& /*source_path*/) {
    write_text_output_verbatim(output_path, translated_text(file), metadata.encoding);
}

void AssWriter::on_write_bilingual(const std::filesystem::path& output_path, const CacheFile& file,
                                   const PreWriteMetadata& metadata,
                                   const std::filesystem::path& /*source_path*/) {
    write_text_output_verbatim(output_path, bilingual_text(file), metadata.encoding);
}

} // namespace lirane
