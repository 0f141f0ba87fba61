#pragma once

#include "Base/JsonDocument.h"
#include "ModuleFolders/Cache/CacheTypes.h"
#include "ModuleFolders/FileReader/BaseSourceReader.h"

namespace lirane {

// VNT dialogue lists: a JSON list of objects with a "message" and optionally a speaker
// ("name") or several ("names"). The speakers go to the model in brackets before the message
// ("[Alice][Bob]Hello") so that it knows who speaks; the writer takes them off again.
class VntReader : public BaseSourceReader {
public:
    static constexpr const char* PROJECT_TYPE = "Vnt";
    static constexpr const char* EXTENSION = "json";

    explicit VntReader(const ReaderInitParams& params);

    std::string get_project_type() const override { return PROJECT_TYPE; }
    std::string support_file() const override { return EXTENSION; }
    bool can_read_by_content(const std::filesystem::path& path) override;
    CacheFilePtr on_read_source(const std::filesystem::path& path,
                                const PreReadMetadata& metadata) override;

    // A list whose every element is an object with a "message" member (an empty list too).
    static bool is_message_list(const JsonDocument& document);
};

} // namespace lirane
