#include "ModuleFolders/Formats/Ass/AssWriter.h"

#include "Base/StringUtil.h"
#include "ModuleFolders/FileOutputer/WriterUtil.h"
#include "ModuleFolders/Formats/Ass/AssReader.h"
#include "ModuleFolders/Formats/Srt/TimedTextLayout.h"

namespace lirane {

namespace {

// A Dialogue line's text up to the translated text: its fields and leading blocks.
void append_dialogue_start(std::string& out, const CacheItem& item) {
    item.append_extra_text(out, "dialogue_prefix");
    out += ',';
    item.append_extra_text(out, "leading_tags");
}

const TimedTextStyle ASS_STYLE{
    [](std::string& out, const CacheItem& item, std::string_view line_ending, bool first) {
        if (!first) {
            out += line_ending;
        }
        append_dialogue_start(out, item);
    },
    [](std::string& out, std::string_view text, std::string_view /*line_ending*/) {
        AssReader::append_field(out, text);
    }};

// The bilingual copy's second Dialogue line of an item: the same start, the final text.
const AfterItem TRANSLATION_LINE = [](std::string& out, const CacheItem& item,
                                      const CacheItem::Texts& texts, std::string_view line_ending) {
    if (!is_blank(texts.final_text)) {
        out += line_ending;
        append_dialogue_start(out, item);
        AssReader::append_field(out, texts.final_text);
    }
};

} // namespace

AssWriter::AssWriter(const WriterInitParams& params)
    : BaseTranslationWriter(params.output_config) {}

std::string AssWriter::translated_text(const CacheFile& file) {
    return rebuild_timed_text(file, ASS_STYLE);
}

void AssWriter::translated_text(const CacheFile& file, ChunkedOutput& out) {
    rebuild_timed_text(file, ASS_STYLE, out);
}

std::string AssWriter::bilingual_text(const CacheFile& file) {
    return rebuild_with_source_text(file, ASS_STYLE, TRANSLATION_LINE);
}

void AssWriter::bilingual_text(const CacheFile& file, ChunkedOutput& out) {
    rebuild_with_source_text(file, ASS_STYLE, TRANSLATION_LINE, out);
}

void AssWriter::on_write_translated(const std::filesystem::path& output_path, const CacheFile& file,
                                    const PreWriteMetadata& metadata,
                                    const std::filesystem::path& /*source_path*/) {
    write_text_output_verbatim(output_path, metadata.encoding,
                               [&](ChunkedOutput& out) { translated_text(file, out); });
}

void AssWriter::on_write_bilingual(const std::filesystem::path& output_path, const CacheFile& file,
                                   const PreWriteMetadata& metadata,
                                   const std::filesystem::path& /*source_path*/) {
    write_text_output_verbatim(output_path, metadata.encoding,
                               [&](ChunkedOutput& out) { bilingual_text(file, out); });
}

} // namespace lirane
