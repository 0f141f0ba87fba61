#include "ModuleFolders/Formats/Vtt/VttWriter.h"

#include "ModuleFolders/FileOutputer/WriterUtil.h"
#include "ModuleFolders/Formats/Srt/TimedTextLayout.h"

namespace lirane {

namespace {

const TimedTextStyle VTT_STYLE{[](const CacheItem& item, const CacheFile& file, bool /*first*/) {
                                   const std::string line_ending = file.line_ending();
                                   const Json time = item.get_extra("subtitle_time");
                                   return line_ending + line_ending +
                                          (time.is_string() ? time.get<std::string>() : "") +
                                          line_ending;
                               },
                               [](std::string_view text, const CacheFile& file) {
                                   return join_non_empty_lines(text, file.line_ending());
                               }};

} // namespace

VttWriter::VttWriter(const WriterInitParams& params)
    : BaseTranslationWriter(params.output_config) {}

std::string VttWriter::translated_text(const CacheFile& file) {
    return rebuild_timed_text(file, VTT_STYLE);
}

void VttWriter::on_write_translated(const std::filesystem::path& output_path, const CacheFile& file,
                                    const PreWriteMetadata& metadata,
                                    const std::filesystem::path& /*source_path*/) {
    write_text_output_verbatim(output_path, translated_text(file), metadata.encoding);
}

} // namespace lirane
