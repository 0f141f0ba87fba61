/*
 * A minimal "key=text" format for tests, with one item per line. The reader keeps the key as an
 * extra of the item, and both writers rebuild their lines from that extra and the item's text, so
 * items keep their order and their keys.
 */
#include "Toy/ToyFormat.h"

#include "ModuleFolders/FileOutputer/WriterUtil.h"

#include <sstream>

namespace lirane::test {

CacheFilePtr ToyReader::on_read_source(const std::filesystem::path& path,
                                       const PreReadMetadata& metadata) {
    auto file = std::make_shared<CacheFile>();
    std::istringstream lines(read_text(path, metadata));
    for (std::string line; std::getline(lines, line);) {
        // Only the first '=' separates, so "a=b=c" gives the key "a" and the text "b=c". An empty
        // line has no '=' and is refused like any other such line.
        const auto equals = line.find('=');
        if (equals == std::string::npos) {
            throw std::runtime_error(path.string() + ": a line without '=': " + line);
        }
        auto item = std::make_shared<CacheItem>(0, line.substr(equals + 1));
        item->set_extra("key", line.substr(0, equals));
        file->add_item(std::move(item));
    }
    return file;
}

void ToyWriter::on_write_translated(const std::filesystem::path& output_path, const CacheFile& file,
                                    const PreWriteMetadata& metadata,
                                    const std::filesystem::path& /*source_path*/) {
    std::string out;
    for (const auto& item : file.items()) {
        // An item without a key is written as "=text", which the reader accepts with an empty key.
        out += item->get_extra("key", "").get<std::string>() + "=" + item->final_text() + "\n";
    }
    write_text_output(output_path, out, metadata.encoding);
}

void ToyWriter::on_write_bilingual(const std::filesystem::path& output_path, const CacheFile& file,
                                   const PreWriteMetadata& metadata,
                                   const std::filesystem::path& /*source_path*/) {
    std::string out;
    for (const auto& item : file.items()) {
        const std::string key = item->get_extra("key", "").get<std::string>();
        // Each key appears twice, source line first. Reading such a file back gives two items per
        // entry, since repeated keys are not checked.
        out += key + "=" + item->source_text() + "\n" + key + "=" + item->final_text() + "\n";
    }
    write_text_output(output_path, out, metadata.encoding);
}

FileFormat toy_format() {
    return file_format<ToyReader, ToyWriter>({.bilingual_folder = "bilingual_toy"},
                                             {"数据文件", "Toy"});
}

} // namespace lirane::test
