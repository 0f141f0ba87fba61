#pragma once

#include "ModuleFolders/Cache/CacheProject.h"

#include <memory>
#include <string>

namespace lirane {

// Converts between Chinese scripts with OpenCC ("s2t", "t2s", ...).
class ScriptConverter {
public:
    // The conversion names the settings may hold; only these are opened, so a setting can
    // never point OpenCC at another file.
    static bool is_known_preset(const std::string& preset);

    // Throws std::runtime_error for an unknown name or when OpenCC cannot load its data.
    explicit ScriptConverter(const std::string& preset);
    ~ScriptConverter();
    ScriptConverter(const ScriptConverter&) = delete;
    ScriptConverter& operator=(const ScriptConverter&) = delete;

    std::string convert(const std::string& text) const;

    // Converts the translation of every translated item and the polished text of every
    // polished item, each under the item's lock. Returns the number of texts converted.
    std::size_t convert_project(const CacheProject& project) const;

private:
    void* handle_;
};

} // namespace lirane
