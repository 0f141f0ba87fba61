#pragma once

#include "ModuleFolders/Cache/CacheTypes.h"
#include "ModuleFolders/FileOutputer/BaseBilingualWriter.h"
#include "ModuleFolders/FileOutputer/BaseTranslatedWriter.h"
#include "ModuleFolders/FileReader/FileReader.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace lirane {

// Writes each file of a mixed project with the writer of the type recorded for it. The paths
// are the automatic type's own (translated suffix, the "bilingual_auto" folder); each inner
// writer's own settings decide whether it writes a kind and how.
class AutoTypeWriter : public BaseTranslatedWriter, public BaseBilingualWriter {
public:
    static constexpr const char* PROJECT_TYPE = FileReader::AUTO_TYPE;

    AutoTypeWriter(const WriterInitParams& params, const std::vector<WriterFactory>& factories);

    std::string get_project_type() const override { return PROJECT_TYPE; }
    void write_translated_file(const std::filesystem::path& output_path, const CacheFile& file,
                               const std::filesystem::path& source_path) override;
    void write_bilingual_file(const std::filesystem::path& output_path, const CacheFile& file,
                              const std::filesystem::path& source_path) override;
    void on_write_translated(const std::filesystem::path& output_path, const CacheFile& file,
                             const PreWriteMetadata& metadata,
                             const std::filesystem::path& source_path) override;
    void on_write_bilingual(const std::filesystem::path& output_path, const CacheFile& file,
                            const PreWriteMetadata& metadata,
                            const std::filesystem::path& source_path) override;
    void exit() override;

private:
    void dispatch(TranslationMode mode, const std::filesystem::path& output_path,
                  const CacheFile& file, const std::filesystem::path& source_path);

    std::map<std::string, std::unique_ptr<BaseTranslationWriter>> writers_;
    std::set<std::string> started_;
};

} // namespace lirane
