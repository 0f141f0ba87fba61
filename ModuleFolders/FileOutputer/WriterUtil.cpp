#include "ModuleFolders/FileOutputer/WriterUtil.h"

#include "Base/Base.h"
#include "Base/TextFile.h"
#include "ModuleFolders/Cache/CacheTypes.h"
#include "ModuleFolders/FileReader/TextCodec.h"

#include <mutex>

namespace lirane {

namespace {

struct Snapshot {
    std::mutex mutex;
    std::shared_ptr<const Json> config;
};

Snapshot& snapshot() {
    static Snapshot instance;
    return instance;
}

std::string with_platform_line_separators(std::string_view text) {
    if (std::string_view(PLATFORM_LINE_SEPARATOR) == "\n") {
        return std::string(text);
    }
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n') {
            out += PLATFORM_LINE_SEPARATOR;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

std::shared_ptr<const Json> get_lirane_config() {
    auto& state = snapshot();
    std::lock_guard lock(state.mutex);
    if (!state.config) {
        state.config = std::make_shared<const Json>(Base::load_config());
    }
    return state.config;
}

void release_lirane_config() {
    auto& state = snapshot();
    std::lock_guard lock(state.mutex);
    state.config.reset();
}

void write_text_output(const std::filesystem::path& path, std::string_view text,
                       const std::string& encoding) {
    write_file_atomically(path, encode_text(with_platform_line_separators(text), encoding));
}

} // namespace lirane
