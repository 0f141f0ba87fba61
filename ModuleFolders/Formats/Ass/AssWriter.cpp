/*
 * Rebuilds a script from a CacheFile by giving the shared timed-text functions callbacks that
 * write the start and the text of a Dialogue line. Each output makes its own DialogueStart, which
 * those callbacks share by reference. The write methods stream through the ChunkedOutput
 * overloads, while the string overloads return the same kind of text whole.
 */
#include "ModuleFolders/Formats/Ass/AssWriter.h"

#include "Base/StringUtil.h"
#include "ModuleFolders/FileOutputer/WriterUtil.h"
#include "ModuleFolders/Formats/Ass/AssReader.h"
#include "ModuleFolders/Formats/Srt/TimedTextLayout.h"

namespace lirane {

namespace {

// The start of an item's Dialogue lines, up to the text: its fields and leading blocks. The
// bilingual copy writes it twice per item, so it is looked up once and kept for the next call.
class DialogueStart {
public:
    // The item's address is the key, so items must stay in place and unchanged while this object
    // is in use. The returned view holds only until the next call with a different item.
    std::string_view of(const CacheItem& item) {
        if (&item != item_) {
            text_.clear();
            item.append_extra_text(text_, "dialogue_prefix");
            // The stored prefix ends before this comma, so it has to be put back.
            text_ += ',';
            item.append_extra_text(text_, "leading_tags");
            item_ = &item;
        }
        return text_;
    }

private:
    const CacheItem* item_ = nullptr;
    std::string text_;
};

// The style keeps a reference to `start`, which must outlive it; callers therefore hold it in a
// local variable.
TimedTextStyle ass_style(DialogueStart& start) {
    return {[&start](std::string& out, const CacheItem& item, std::string_view line_ending,
                     bool first) {
                if (!first) {
                    out += line_ending;
                }
                // The first item gets no line ending in front, just as the reader leaves it out of
                // the first item's own layout.
                out += start.of(item);
            },
            [](std::string& out, std::string_view text, std::string_view /*line_ending*/) {
                // The file's line ending is ignored because a Dialogue entry must stay on one
                // physical line; breaks go out as "\N".
                AssReader::append_field(out, text);
            }};
}

// The bilingual copy's second Dialogue line of an item: the same start, the final text.
AfterItem translation_line(DialogueStart& start) {
    return [&start](std::string& out, const CacheItem& item, const CacheItem::Texts& texts,
                    std::string_view line_ending) {
        // An item with a blank final text gets no second line, so its source line stands alone.
        // Otherwise the line ending always comes first, since this line follows another.
        if (!is_blank(texts.final_text)) {
            out += line_ending;
            out += start.of(item);
            AssReader::append_field(out, texts.final_text);
        }
    };
}

} // namespace

AssWriter::AssWriter(const WriterInitParams& params)
    : BaseTranslationWriter(params.output_config) {}

std::string AssWriter::translated_text(const CacheFile& file) {
    DialogueStart start;
    return rebuild_timed_text(file, ass_style(start));
}

void AssWriter::translated_text(const CacheFile& file, ChunkedOutput& out) {
    DialogueStart start;
    rebuild_timed_text(file, ass_style(start), out);
}

std::string AssWriter::bilingual_text(const CacheFile& file) {
    DialogueStart start;
    return rebuild_with_source_text(file, ass_style(start), translation_line(start));
}

void AssWriter::bilingual_text(const CacheFile& file, ChunkedOutput& out) {
    DialogueStart start;
    rebuild_with_source_text(file, ass_style(start), translation_line(start), out);
}

// The source path is not used: the output is built from the CacheFile alone.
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
