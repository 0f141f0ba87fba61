/*
 * Joins the items back into one text, each followed by its line end and the blank lines that its
 * "line_break" extra counts. The translated copy holds the final text alone, the bilingual one
 * holds source and final text one after the other. Both are built in memory and written out in the
 * encoding given by the metadata.
 */
#include "ModuleFolders/Formats/Txt/TxtWriter.h"

#include "ModuleFolders/FileOutputer/WriterUtil.h"

namespace lirane {

namespace {

void append_line_breaks(std::string& out, const CacheItem& item) {
    const Json count = item.get_extra("line_break", 0);
    // A missing, negative or non-integer count acts as 0, so the line end itself is always
    // written. A count of 2 gives three '\n', which makes two blank lines.
    const std::int64_t blank_lines = count.is_number_integer() ? count.get<std::int64_t>() : 0;
    out.append(static_cast<std::size_t>(std::max<std::int64_t>(blank_lines, 0)) + 1, '\n');
}

} // namespace

TxtWriter::TxtWriter(const WriterInitParams& params)
    : BaseTranslationWriter(params.output_config) {}

void TxtWriter::on_write_translated(const std::filesystem::path& output_path, const CacheFile& file,
                                    const PreWriteMetadata& metadata,
                                    const std::filesystem::path& /*source_path*/) {
    std::string out;
    for (const auto& item : file.items()) {
        out += item->final_text();
        append_line_breaks(out, *item);
    }
    write_text_output(output_path, out, metadata.encoding);
}

void TxtWriter::on_write_bilingual(const std::filesystem::path& output_path, const CacheFile& file,
                                   const PreWriteMetadata& metadata,
                                   const std::filesystem::path& /*source_path*/) {
    const bool source_first = output_config().bilingual_order == BilingualOrder::SOURCE_FIRST;
    std::string out;
    for (const auto& item : file.items()) {
        const std::string source = item->source_text();
        const std::string final_text = item->final_text();
        out += source_first ? source : final_text;
        out += '\n';
        out += source_first ? final_text : source;
        // The blank lines follow the pair, not each half, so source and translation stay together.
        append_line_breaks(out, *item);
    }
    write_text_output(output_path, out, metadata.encoding);
}

} // namespace lirane
