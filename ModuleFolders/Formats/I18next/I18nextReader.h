#pragma once

#include "Base/JsonDocument.h"
#include "ModuleFolders/Cache/CacheTypes.h"
#include "ModuleFolders/FileReader/BaseSourceReader.h"

#include <functional>
#include <string>
#include <vector>

namespace lirane {

// The item extra holding the member names from the top object down to an item's text.
inline constexpr const char* I18NEXT_PATH = "i18next_path";

// i18next resource files: one JSON object whose members are texts or objects of the same
// kind. Every text leaf is an item, depth first in member order; numbers, booleans, null and
// lists are not texts and are passed over.
class I18nextReader : public BaseSourceReader {
public:
    static constexpr const char* PROJECT_TYPE = "I18next";
    static constexpr const char* EXTENSION = "json";

    explicit I18nextReader(const ReaderInitParams& params);

    std::string get_project_type() const override { return PROJECT_TYPE; }
    std::string support_file() const override { return EXTENSION; }
    bool can_read_by_content(const std::filesystem::path& path) override;
    CacheFilePtr on_read_source(const std::filesystem::path& path,
                                const PreReadMetadata& metadata) override;

    // An object whose members are, at every depth, strings or objects of the same kind.
    static bool is_resource_file(const JsonDocument& document);
    // Calls f(leaf, path) for every string leaf under an object, depth first in member order.
    static void
    for_each_text(const JsonDocument& document, const JsonNode& object,
                  const std::function<void(const JsonNode&, const std::vector<std::string>&)>& f);
};

} // namespace lirane
