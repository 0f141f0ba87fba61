/*
 * Writes cached subtitle cues back as SubRip text. The translated copy goes through the shared
 * timed-text rebuild, where SRT_STYLE supplies the lines before a cue when its item has no stored
 * layout. The bilingual copy takes another path: it ignores stored layouts and builds each cue
 * afresh from the item's time line and texts. Both file-writing methods only hand a callback to
 * the output helper, which gives it the buffer to fill.
 */
#include "ModuleFolders/Formats/Srt/SrtWriter.h"

#include "Base/StringUtil.h"
#include "ModuleFolders/FileOutputer/WriterUtil.h"
#include "ModuleFolders/Formats/Srt/TimedTextLayout.h"

#include <charconv>

namespace lirane {

namespace {

// For a second cue in an LF file the first function gives "\n\n2\n", the time line and "\n".
const TimedTextStyle SRT_STYLE{
    [](std::string& out, const CacheItem& item, std::string_view line_ending, bool first) {
        // A cue's text is written without a final line break, so the first break here ends that
        // text and the second makes the empty line between cues.
        if (!first) {
            out.append(line_ending).append(line_ending);
        }
        item.append_extra_text(out, "subtitle_number");
        out += line_ending;
        item.append_extra_text(out, "subtitle_time");
        out += line_ending;
    },
    [](std::string& out, std::string_view text, std::string_view line_ending) {
        append_non_empty_lines(out, text, line_ending);
    }};

} // namespace

SrtWriter::SrtWriter(const WriterInitParams& params)
    : BaseTranslationWriter(params.output_config) {}

std::string SrtWriter::translated_text(const CacheFile& file) {
    return rebuild_timed_text(file, SRT_STYLE);
}

void SrtWriter::translated_text(const CacheFile& file, ChunkedOutput& out) {
    rebuild_timed_text(file, SRT_STYLE, out);
}

std::string SrtWriter::bilingual_text(const CacheFile& file) {
    ChunkedOutput out;
    out.text().reserve(file.item_count() * 192); // two cues of about the source's size each
    bilingual_text(file, out);
    return std::move(out.text());
}

void SrtWriter::bilingual_text(const CacheFile& file, ChunkedOutput& output) {
    const std::string line_ending = file.line_ending();
    const std::string empty_line = line_ending + line_ending;
    std::string& out = output.text();
    // The lines between the number and the text of the item at hand (its time line), which
    // both of its cues carry.
    std::string time_line;
    // Counts the cues written, not the items: a translated first item takes 1 and 2, and an
    // untranslated second item takes 3.
    int counter = 0;
    const auto add_block = [&](std::string_view text) {
        if (counter > 0) {
            out += empty_line;
        }
        // Sixteen characters hold any 32-bit int, so the conversion result needs no check.
        char number[16];
        const auto end = std::to_chars(number, number + sizeof number, ++counter).ptr;
        out.append(number, end).append(time_line);
        append_non_empty_lines(out, text, line_ending);
    };
    for (const auto& item : file.items()) {
        item->visit_texts([&](const CacheItem::Texts& texts) {
            // This leaves only the lambda, and a skipped item uses up no number.
            if (is_blank(texts.source) || is_blank(texts.final_text)) {
                return;
            }
            time_line = line_ending;
            // The item's lock is held: the look-up only re-enters it.
            item->append_extra_text(time_line, "subtitle_time");
            time_line += line_ending;
            add_block(texts.source);
            // Without a translation the second cue would only repeat the first, so the item gets
            // one.
            if (!is_blank(texts.translated)) {
                add_block(texts.final_text);
            }
        });
        output.checkpoint();
    }
}

void SrtWriter::on_write_translated(const std::filesystem::path& output_path, const CacheFile& file,
                                    const PreWriteMetadata& metadata,
                                    const std::filesystem::path& /*source_path*/) {
    write_text_output_verbatim(output_path, metadata.encoding,
                               [&](ChunkedOutput& out) { translated_text(file, out); });
}

void SrtWriter::on_write_bilingual(const std::filesystem::path& output_path, const CacheFile& file,
                                   const PreWriteMetadata& metadata,
                                   const std::filesystem::path& /*source_path*/) {
    write_text_output_verbatim(output_path, metadata.encoding,
                               [&](ChunkedOutput& out) { bilingual_text(file, out); });
}

} // namespace lirane
