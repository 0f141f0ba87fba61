#include "ModuleFolders/Formats/Srt/SrtWriter.h"

#include "Base/StringUtil.h"
#include "ModuleFolders/FileOutputer/WriterUtil.h"
#include "ModuleFolders/Formats/Srt/TimedTextLayout.h"

namespace lirane {

namespace {

std::string extra_text(const CacheItem& item, const char* key) {
    const Json value = item.get_extra(key);
    return value.is_string() ? value.get<std::string>() : std::string();
}

const TimedTextStyle SRT_STYLE{[](const CacheItem& item, const CacheFile& file, bool first) {
                                   const std::string line_ending = file.line_ending();
                                   std::string layout = first ? "" : line_ending + line_ending;
                                   return layout + extra_text(item, "subtitle_number") +
                                          line_ending + extra_text(item, "subtitle_time") +
                                          line_ending;
                               },
                               [](std::string_view text, const CacheFile& file) {
                                   return join_non_empty_lines(text, file.line_ending());
                               }};

} // namespace

SrtWriter::SrtWriter(const WriterInitParams& params)
    : BaseTranslationWriter(params.output_config) {}

std::string SrtWriter::translated_text(const CacheFile& file) {
    return rebuild_timed_text(file, SRT_STYLE);
}

std::string SrtWriter::bilingual_text(const CacheFile& file) {
    const std::string line_ending = file.line_ending();
    std::string out;
    int counter = 0;
    const auto add_block = [&](const CacheItem& item, std::string_view text) {
        if (counter > 0) {
            out += line_ending + line_ending;
        }
        out += std::to_string(++counter) + line_ending + extra_text(item, "subtitle_time") +
               line_ending + join_non_empty_lines(text, line_ending);
    };
    for (const auto& item : file.items()) {
        const std::string source = item->source_text();
        const std::string final_text = item->final_text();
        if (is_blank(source) || is_blank(final_text)) {
            continue;
        }
        add_block(*item, source);
        if (!is_blank(item->translated_text())) {
            add_block(*item, final_text);
        }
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
