#pragma once

#include "ModuleFolders/Formats/Ass/AssReader.h"

namespace lirane {

// SubStation Alpha v4 scripts (.ssa), the format Advanced SubStation Alpha grew from: the
// same sections under other names ([V4 Styles]) and Dialogue lines whose first field is
// "Marked=0". The ASS reader takes them as they are: events are found by the [Events] line and
// split by its Format line, and every other line, the first field included, is kept as
// written, so the copy stays a v4 script.
class SsaReader : public AssReader {
public:
    static constexpr const char* PROJECT_TYPE = ProjectType::SSA;
    static constexpr const char* EXTENSION = "ssa";

    using AssReader::AssReader;

    std::string get_project_type() const override { return PROJECT_TYPE; }
    std::string support_file() const override { return EXTENSION; }
};

} // namespace lirane
