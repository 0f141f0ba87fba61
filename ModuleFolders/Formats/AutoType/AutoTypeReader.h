#pragma once

#include "ModuleFolders/Cache/CacheTypes.h"
#include "ModuleFolders/FileReader/BaseSourceReader.h"
#include "ModuleFolders/FileReader/FileReader.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace lirane {

// Reads a folder that mixes formats: each file goes to the first reader, in registration
// order, whose extension it has and whose content test accepts it (so the JSON formats that
// share ".json" are told apart by content). The type found is recorded on the file, for the
// automatic writer.
class AutoTypeReader : public BaseSourceReader {
public:
    static constexpr const char* PROJECT_TYPE = FileReader::AUTO_TYPE;

    // `factories`: the readers registered before this one; its own type among them is skipped.
    AutoTypeReader(const ReaderInitParams& params, const std::vector<ReaderFactory>& factories);

    std::string get_project_type() const override { return PROJECT_TYPE; }
    std::string support_file() const override { return "*"; }
    bool can_read_by_extension(const std::filesystem::path& path) override;
    bool can_read_by_content(const std::filesystem::path& path) override;
    std::optional<std::string> get_file_project_type(const std::filesystem::path& path) override;
    // Null for a file no reader claims (the directory reader skips it).
    CacheFilePtr read_source_file(const std::filesystem::path& path) override;
    CacheFilePtr on_read_source(const std::filesystem::path& path,
                                const PreReadMetadata& metadata) override;
    std::vector<std::string> exclude_rules() const override;
    // Inner readers begin their lifetime with their type's first file and all end here.
    void exit() override;

private:
    std::optional<std::string> type_of(const std::filesystem::path& path);
    BaseSourceReader* reader_of(const std::string& project_type) const;

    std::vector<std::pair<std::string, std::unique_ptr<BaseSourceReader>>> readers_;
    std::set<std::string> extensions_;
    std::set<std::string> started_;
    // The directory reader asks three questions about each path; one content test answers
    // them all.
    std::filesystem::path last_path_;
    std::optional<std::string> last_type_;
};

} // namespace lirane
