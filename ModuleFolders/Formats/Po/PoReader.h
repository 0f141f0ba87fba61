#pragma once

#include "ModuleFolders/Cache/CacheTypes.h"
#include "ModuleFolders/FileReader/BaseSourceReader.h"

namespace lirane {

// GNU gettext catalogues, read through libgettextpo: every entry with a msgid (not the header,
// not obsolete ones) is an item whose source is its msgid; its context, plural msgid,
// comments, references, flags and previous strings travel in its extras, and the header's
// fields, its comment and the obsolete entries in the file's. Existing translations are not
// read: every entry is translated anew.
class PoReader : public BaseSourceReader {
public:
    static constexpr const char* PROJECT_TYPE = "Po";
    static constexpr const char* EXTENSION = "po";

    explicit PoReader(const ReaderInitParams& params);

    std::string get_project_type() const override { return PROJECT_TYPE; }
    std::string support_file() const override { return EXTENSION; }
    CacheFilePtr on_read_source(const std::filesystem::path& path,
                                const PreReadMetadata& metadata) override;
};

} // namespace lirane
