/*
 * Builds the list from the cached items alone: one object per item, in item order, with the stored
 * speaker data and the final text without its speaker prefix. The source path is not used.
 */
#include "ModuleFolders/Formats/Vnt/VntWriter.h"

#include "ModuleFolders/FileOutputer/JsonOutput.h"
#include "ModuleFolders/FileOutputer/SpeakerPrefix.h"

namespace lirane {

VntWriter::VntWriter(const WriterInitParams& params)
    : BaseTranslationWriter(params.output_config) {}

void VntWriter::on_write_translated(const std::filesystem::path& output_path, const CacheFile& file,
                                    const PreWriteMetadata& /*metadata*/,
                                    const std::filesystem::path& /*source_path*/) {
    Json messages = Json::array();
    for (const auto& item : file.items()) {
        const auto text = item->final_text();
        const Json names = item->get_extra("names");
        const Json name = item->get_extra("name");
        Json message = Json::object();
        // The same order of choice as in the reader: several names first, then a single one, then
        // none.
        if (names.is_array() && !names.empty()) {
            message["names"] = names;
            // Only the number of names is passed, because their spelling in the answer may differ
            // from the stored one.
            message["message"] = strip_bracketed_names(names.size(), text);
        } else if (name.is_string() && !name.get<std::string>().empty()) {
            message["name"] = name;
            message["message"] = strip_speaker_prefix(name.get<std::string>(), text);
        } else {
            message["message"] = text;
        }
        messages.push_back(std::move(message));
    }
    write_json_output(output_path, messages);
}

} // namespace lirane
