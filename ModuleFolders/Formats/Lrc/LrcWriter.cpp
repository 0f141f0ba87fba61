#include "ModuleFolders/Formats/Lrc/LrcWriter.h"

#include "ModuleFolders/FileOutputer/WriterUtil.h"
#include "ModuleFolders/Formats/Srt/TimedTextLayout.h"

namespace lirane {

namespace {

const TimedTextStyle LRC_STYLE{[](const CacheItem& item, const CacheFile& file, bool first) {
                                   const Json time = item.get_extra("subtitle_time");
                                   return (first ? std::string() : file.line_ending()) + "[" +
                                          (time.is_string() ? time.get<std::string>() : "") + "]";
                               },
                               [](std::string_view text, const CacheFile& /*file*/) {
                                   return join_non_empty_lines(text, " ");
                               }};

} // namespace

LrcWriter::LrcWriter(const WriterInitParams& params)
    : BaseTranslationWriter(params.output_config) {}

std::string LrcWriter::translated_text(const CacheFile& file) {
    return rebuild_timed_text(file, LRC_STYLE);
}

void LrcWriter::on_write_translated(const std::filesystem::path& output_path, const CacheFile& file,
                                    const PreWriteMetadata& metadata,
                                    const std::filesystem::path& /*source_path*/) {
    write_text_output_verbatim(output_path, translated_text(file), metadata.encoding);
}

} // namespace lirane
