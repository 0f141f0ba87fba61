/*
 * Turns a JSON list of messages into one cache item per entry, in list order, with the speakers
 * put before the text and also kept as extra data for the writer. The content check and the read
 * both work on a parsed JsonDocument. An entry that does not fit ends the read with an error that
 * gives its position.
 */
#include "ModuleFolders/Formats/Vnt/VntReader.h"

#include "ModuleFolders/FileReader/JsonSourceFile.h"

#include <fmt/format.h>

namespace lirane {

namespace {

// Anything but an array gives an empty list, and elements that are not strings are left out.
std::vector<std::string> speakers_of(const Json& names) {
    std::vector<std::string> speakers;
    if (names.is_array()) {
        for (const auto& name : names) {
            if (name.is_string()) {
                speakers.push_back(name.get<std::string>());
            }
        }
    }
    return speakers;
}

} // namespace

VntReader::VntReader(const ReaderInitParams& params) : BaseSourceReader(params.input_config) {}

bool VntReader::is_message_list(const JsonDocument& document) {
    return is_list_of_objects_with(document, "message");
}

bool VntReader::can_read_by_content(const std::filesystem::path& path) {
    return json_content_is(path, is_message_list);
}

CacheFilePtr VntReader::on_read_source(const std::filesystem::path& path,
                                       const PreReadMetadata& /*metadata*/) {
    const auto document = json_document_or_skip(path);
    if (!document) {
        return nullptr;
    }
    const auto not_a_list = [&](std::string_view why) {
        return std::runtime_error(
            fmt::format("{} is not a VNT dialogue list: {}", path.string(), why));
    };
    if (document->root().kind != JsonNode::Kind::Array) {
        throw not_a_list("it should be one JSON list of messages");
    }
    auto file = std::make_shared<CacheFile>();
    std::size_t position = 0;
    document->for_each_child(document->root(), [&](const JsonNode& node) {
        // Counted before the checks, so the first entry is reported as entry 1.
        ++position;
        // Only objects are parsed; any other kind becomes a null value, which the check below
        // rejects with the same error as a missing message.
        const Json entry =
            node.kind == JsonNode::Kind::Object ? Json::parse(document->raw(node)) : Json();
        const auto message = entry.is_object() ? entry.find("message") : entry.end();
        if (!entry.is_object() || message == entry.end() || !message->is_string()) {
            throw not_a_list(fmt::format("entry {} has no \"message\" text", position));
        }
        std::string source;
        Json extra = Json::object();
        const auto speakers = speakers_of(entry.value("names", Json()));
        const auto name = entry.value("name", Json());
        // A non-empty "names" wins over "name", and only the one that was used is stored, so the
        // extra data matches the brackets in the text.
        if (!speakers.empty()) {
            for (const auto& speaker : speakers) {
                source += "[" + speaker + "]";
            }
            extra["names"] = speakers;
        } else if (name.is_string() && !name.get<std::string>().empty()) {
            source = "[" + name.get_ref<const std::string&>() + "]";
            extra["name"] = name;
        }
        source += message->get<std::string>();
        auto item = std::make_shared<CacheItem>(0, std::move(source));
        if (!extra.empty()) {
            item->set_extra_map(extra);
        }
        file->add_item(std::move(item));
    });
    return file;
}

} // namespace lirane
