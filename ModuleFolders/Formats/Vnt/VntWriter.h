#pragma once

#include "ModuleFolders/Cache/CacheTypes.h"
#include "ModuleFolders/FileOutputer/BaseTranslatedWriter.h"

namespace lirane {

// Writes every message back as a VNT dialogue list. The speakers are written as they were
// read; the bracketed (translated) names the model answered with are taken off the message.
class VntWriter : public BaseTranslatedWriter {
public:
    static constexpr const char* PROJECT_TYPE = "Vnt";

    explicit VntWriter(const WriterInitParams& params);

    std::string get_project_type() const override { return PROJECT_TYPE; }
    void on_write_translated(const std::filesystem::path& output_path, const CacheFile& file,
                             const PreWriteMetadata& metadata,
                             const std::filesystem::path& source_path) override;
};

} // namespace lirane
