/*
 * Gives rebuild_timed_text the two parts that are special to WebVTT, what goes before a cue and
 * how its text is written, and saves the result. translated_text gives the same string without
 * touching a file.
 */
#include "ModuleFolders/Formats/Vtt/VttWriter.h"

#include "ModuleFolders/FileOutputer/WriterUtil.h"
#include "ModuleFolders/Formats/Srt/TimedTextLayout.h"

namespace lirane {

namespace {

const TimedTextStyle VTT_STYLE{
    [](std::string& out, const CacheItem& item, std::string_view line_ending, bool /*first*/) {
        // The first line ending closes the line before, the second makes the empty line that
        // separates two cues.
        out.append(line_ending).append(line_ending);
        item.append_extra_text(out, "subtitle_time");
        out += line_ending;
    },
    [](std::string& out, std::string_view text, std::string_view line_ending) {
        append_non_empty_lines(out, text, line_ending);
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
    // The rebuilt text already holds its line endings.
    write_text_output_verbatim(output_path, translated_text(file), metadata.encoding);
}

} // namespace lirane
