/*
 * Rebuilds the lyrics from the cache file, leaving the source path unused, and writes them in the
 * encoding the metadata names. LRC_STYLE supplies the two parts of a line, the time tag and the
 * words, and rebuild_timed_text puts them to use.
 */
#include "ModuleFolders/Formats/Lrc/LrcWriter.h"

#include "ModuleFolders/FileOutputer/WriterUtil.h"
#include "ModuleFolders/Formats/Srt/TimedTextLayout.h"

namespace lirane {

namespace {

// The first function must write the same characters as own_layout in LrcReader::items_of. The
// second joins lines with a space, because a line break would leave the rest of the words on a
// line without a time.
const TimedTextStyle LRC_STYLE{
    [](std::string& out, const CacheItem& item, std::string_view line_ending, bool first) {
        if (!first) {
            out += line_ending;
        }
        out += '[';
        item.append_extra_text(out, "subtitle_time");
        out += ']';
    },
    [](std::string& out, std::string_view text, std::string_view /*line_ending*/) {
        append_non_empty_lines(out, text, " ");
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
