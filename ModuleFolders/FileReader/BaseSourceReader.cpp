/*
 * Carries one file through a fixed sequence: choose the encoding, let the derived reader parse,
 * record encoding and path, then identify languages. Each step is virtual, so a format can replace
 * one and keep the rest. The recognition tests are separate from this sequence and fall back on
 * the extension unless a reader overrides them.
 */
#include "ModuleFolders/FileReader/BaseSourceReader.h"

#include "Base/TextCodec.h"
#include "Base/TextFile.h"
#include "ModuleFolders/FileReader/EncodingDetection.h"
#include "ModuleFolders/FileReader/ReaderUtil.h"

#include <array>

namespace lirane {

namespace {

// Plain-text formats whose encoding is guessed; every other format is UTF-8 by definition.
constexpr std::array<std::string_view, 4> DETECTED_EXTENSIONS{".txt", ".srt", ".vtt", ".lrc"};

} // namespace

BaseSourceReader::BaseSourceReader(InputConfig input_config)
    : input_config_(std::move(input_config)) {}

BaseSourceReader::~BaseSourceReader() = default;

CacheFilePtr BaseSourceReader::read_source_file(const std::filesystem::path& path) {
    const PreReadMetadata metadata = pre_read_source(path);
    CacheFilePtr file = on_read_source(path, metadata);
    // Checked before the last step, so a file without items never reaches language identification
    // and the code below can rely on a non-null file.
    if (!file || file->item_count() == 0) {
        return nullptr;
    }
    file->set_encoding(metadata.encoding);
    // The path as it was passed in; DirectoryReader later replaces it with one relative to the
    // input's base folder.
    file->set_storage_path(path.string());
    return post_read_source(std::move(file));
}

PreReadMetadata BaseSourceReader::pre_read_source(const std::filesystem::path& path) {
    const auto extension = path.extension().string();
    for (const auto detected : DETECTED_EXTENSIONS) {
        if (extension == detected) {
            return PreReadMetadata{detect_file_encoding(path)};
        }
    }
    return PreReadMetadata{};
}

CacheFilePtr BaseSourceReader::post_read_source(CacheFilePtr file) {
    detect_file_languages(*file);
    return file;
}

bool BaseSourceReader::can_read(const std::filesystem::path& path, bool fast) {
    if (fast) {
        return can_read_by_extension(path);
    }
    try {
        return can_read_by_content(path);
    } catch (const std::exception&) {
        return false;
    }
}

bool BaseSourceReader::can_read_by_extension(const std::filesystem::path& path) {
    const auto extension = path.extension().string();
    // extension() includes the dot, so "a.b.txt" gives ".txt" and compares as "txt". The empty
    // test has to come first, since substr(1) throws on an empty string.
    return !extension.empty() && extension.substr(1) == support_file();
}

// A reader without a content test of its own answers the same in both modes of can_read.
bool BaseSourceReader::can_read_by_content(const std::filesystem::path& path) {
    return can_read_by_extension(path);
}

std::optional<std::string>
BaseSourceReader::get_file_project_type(const std::filesystem::path& /*path*/) {
    return get_project_type();
}

std::string BaseSourceReader::read_text(const std::filesystem::path& path,
                                        const PreReadMetadata& metadata) {
    return decode_text(read_text_file(path), metadata.encoding, path.string());
}

} // namespace lirane
