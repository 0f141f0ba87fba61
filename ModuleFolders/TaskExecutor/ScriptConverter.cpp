/*
 * Wraps an OpenCC handle that is opened once, used for any number of texts and closed with the
 * object. A project is converted in place, and an item's status decides which of its texts is
 * changed.
 */
#include "ModuleFolders/TaskExecutor/ScriptConverter.h"

#include <array>
#include <opencc/opencc.h>
#include <stdexcept>

namespace lirane {

namespace {

constexpr std::array<const char*, 14> PRESETS = {"s2t",   "s2tw", "s2hk", "s2twp", "t2s",
                                                 "t2tw",  "t2hk", "t2jp", "tw2s",  "tw2t",
                                                 "tw2sp", "hk2s", "hk2t", "jp2t"};

} // namespace

bool ScriptConverter::is_known_preset(const std::string& preset) {
    for (const char* known : PRESETS) {
        if (preset == known) {
            return true;
        }
    }
    return false;
}

ScriptConverter::ScriptConverter(const std::string& preset) : handle_(nullptr) {
    // Checked before the name becomes part of a file name: "s2t" opens "s2t.json".
    if (!is_known_preset(preset)) {
        throw std::runtime_error("unknown OpenCC conversion \"" + preset + "\"");
    }
    const auto opened = opencc_open((preset + ".json").c_str());
    // OpenCC reports a failed open with -1 cast to the handle type, not with null, so a null test
    // would miss it.
    if (opened == reinterpret_cast<opencc_t>(-1)) {
        throw std::runtime_error("OpenCC could not load the conversion \"" + preset +
                                 "\": " + opencc_error());
    }
    handle_ = opened;
}

ScriptConverter::~ScriptConverter() {
    if (handle_) {
        opencc_close(static_cast<opencc_t>(handle_));
    }
}

std::string ScriptConverter::convert(const std::string& text) const {
    char* converted = opencc_convert_utf8(static_cast<opencc_t>(handle_), text.data(), text.size());
    // A failed conversion keeps the original text, so nothing is lost from the item.
    if (!converted) {
        return text;
    }
    std::string result(converted);
    // The buffer belongs to the caller but has to be released by OpenCC's own function, after the
    // copy.
    opencc_convert_utf8_free(converted);
    return result;
}

std::size_t ScriptConverter::convert_project(const CacheProject& project) const {
    std::size_t converted = 0;
    project.items_iter([&](const CacheFilePtr&, const CacheItemPtr& item) {
        auto scope = item->atomic_scope();
        if (item->translation_status() == TranslationStatus::TRANSLATED) {
            item->set_translated_text(convert(item->translated_text()));
            ++converted;
        } else if (item->translation_status() == TranslationStatus::POLISHED) {
            item->set_polished_text(convert(item->polished_text()));
            ++converted;
        }
    });
    return converted;
}

} // namespace lirane
