#pragma once

#include "ModuleFolders/Formats/Ass/AssWriter.h"

namespace lirane {

// SubStation Alpha v4 scripts: written by the ASS writer, which rebuilds only the texts of the
// Dialogue lines, so the styles, the "Marked=" fields and the v4 section names stay.
class SsaWriter : public AssWriter {
public:
    static constexpr const char* PROJECT_TYPE = ProjectType::SSA;

    // The output settings live in the virtual base, which the most derived class builds.
    explicit SsaWriter(const WriterInitParams& params)
        : BaseTranslationWriter(params.output_config), AssWriter(params) {}

    std::string get_project_type() const override { return PROJECT_TYPE; }
};

} // namespace lirane
