/*
 * Builds a new JSON list from the translated items, in item order, without looking at the source
 * file. The key and context come from the extra map that the Paratranz reader fills, with an empty
 * string as the default for each.
 */
#include "ModuleFolders/Formats/Paratranz/ParatranzWriter.h"

#include "ModuleFolders/FileOutputer/JsonOutput.h"

namespace lirane {

ParatranzWriter::ParatranzWriter(const WriterInitParams& params)
    : BaseTranslationWriter(params.output_config) {}

void ParatranzWriter::on_write_translated(const std::filesystem::path& output_path,
                                          const CacheFile& file,
                                          const PreWriteMetadata& /*metadata*/,
                                          const std::filesystem::path& /*source_path*/) {
    Json entries = Json::array();
    for (const auto& item : file.items()) {
        if (!has_translation(*item)) {
            continue;
        }
        Json entry = Json::object();
        entry["key"] = item->get_extra("key", "");
        entry["original"] = item->source_text();
        entry["translation"] = item->final_text();
        entry["context"] = item->get_extra("context", "");
        entries.push_back(std::move(entry));
    }
    // When nothing is translated, this still writes an empty list.
    write_json_output(output_path, entries);
}

} // namespace lirane
