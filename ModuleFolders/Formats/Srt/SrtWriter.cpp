#include "ModuleFolders/Formats/Srt/SrtWriter.h"

#include "Base/StringUtil.h"
#include "ModuleFolders/FileOutputer/WriterUtil.h"
#include "ModuleFolders/Formats/Srt/TimedTextLayout.h"

namespace lirane {

namespace {

const TimedTextStyle SRT_STYLE{
    [](std::string& out, const CacheItem& item, std::string_view line_ending, bool first) {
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

std::string SrtWriter::bilingual_text(const CacheFile& file) {
    const std::string line_ending = file.line_ending();
    const auto items = file.items();
    std::string out;
    out.reserve(items.size() * 192); // two cues of about the source's size each
    int counter = 0;
    const auto add_block = [&](const CacheItem& item, std::string_view text) {
        if (counter > 0) {
            out.append(line_ending).append(line_ending);
        }
        out.append(std::to_string(++counter)).append(line_ending);
        item.append_extra_text(out, "subtitle_time");
        out += line_ending;
        append_non_empty_lines(out, text, line_ending);
    };
    for (const auto& item : items) {
        item->visit_texts([&](const CacheItem::Texts& texts) {
            if (is_blank(texts.source) || is_blank(texts.final_text)) {
                return;
            }
            add_block(*item, texts.source);
            if (!is_blank(texts.translated)) {
                add_block(*item, texts.final_text);
            }
        });
    }
    return out;
}

void SrtWriter::on_write_translated(const std::filesystem::path& output_path, const CacheFile& file,
                                    const PreWriteMetadata& metadata,
                                    const std::filesystem::path& /*source_path*/) {
    write_text_output_verbatim(output_path, translated_text(file), metadata.encoding);
}

void SrtWriter::on_write_bilingual(const std::filesystem::path& output_path, const CacheFile& file,
                                   const PreWriteMetadata& metadata,
                                   const std::filesystem::path& /*source_path*/) {
    write_text_output_verbatim(output_path, bilingual_text(file), metadata.encoding);
}

} // namespace lirane
