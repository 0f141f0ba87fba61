#include "ModuleFolders/FileOutputer/FileOutputer.h"

#include "Base/TypeRegistry.h"
#include "ModuleFolders/Cache/CacheTypes.h"
#include "ModuleFolders/FileOutputer/DirectoryWriter.h"

#include <algorithm>

namespace lirane {

namespace {

bool is_one_of(const std::string& type, std::initializer_list<const char*> types) {
    return std::any_of(types.begin(), types.end(), [&](const char* t) { return type == t; });
}

} // namespace

FileOutputer::FileOutputer() {
    register_builtin_writers(*this);
}

FileOutputer::FileOutputer(Empty) {}

void FileOutputer::register_writer(WriterFactory factory) {
    register_by_project_type(factories_, std::move(factory));
}

OutputConfig FileOutputer::output_config_for(const std::string& type,
                                             const std::filesystem::path& output_path,
                                             const std::filesystem::path& input_path,
                                             const OutputSettings& settings) {
    OutputConfig config;
    config.bilingual_order = settings.bilingual_order;
    config.keep_original_encoding = settings.keep_original_encoding;
    config.input_root = input_path;
    config.translated_config = {true, settings.translated_suffix, output_path};

    // Formats with a bilingual output, and the folder it goes to.
    static const std::pair<const char*, const char*> bilingual_folders[] = {
        {ProjectType::TXT, "bilingual_txt"},
        {ProjectType::EPUB, "bilingual_epub"},
        {ProjectType::LAYOUT_PDF, "bilingual_pdf"},
        {ProjectType::AUTO_TYPE, "bilingual_auto"},
    };
    for (const auto& [bilingual_type, folder] : bilingual_folders) {
        if (type == bilingual_type) {
            config.bilingual_config = {true, settings.bilingual_suffix, output_path / folder};
        }
    }
    if (type == ProjectType::SRT) {
        config.bilingual_config = {true, settings.bilingual_suffix, output_path / "bilingual_srt"};
    } else if (type == ProjectType::AUTO_TYPE) {
        config.input_root.reset();
    } else if (is_one_of(type, {ProjectType::RENPY, ProjectType::TRANS, ProjectType::TPP})) {
        // These outputs replace their sources in the game, so they keep the exact names.
        config.translated_config.name_suffix.clear();
    }
    return config;
}

void FileOutputer::output_translated_content(const CacheProject& project,
                                             const std::filesystem::path& output_path,
                                             const std::filesystem::path& input_path,
                                             const OutputSettings& settings) const {
    const std::string type = project.project_type();
    const auto factory = std::find_if(factories_.begin(), factories_.end(),
                                      [&](const auto& f) { return f.project_type == type; });
    if (factory == factories_.end()) {
        return;
    }
    const auto params_for = [=](const std::string& project_type) {
        return WriterInitParams{output_config_for(project_type, output_path, input_path, settings),
                                {}};
    };
    WriterInitParams params = params_for(type);
    params.writer_init_params_factory = params_for;
    const auto source_folder =
        std::filesystem::is_regular_file(input_path) ? input_path.parent_path() : input_path;
    DirectoryWriter directory_writer([make = factory->make, params] { return make(params); });
    directory_writer.write_translation_directory(project, source_folder);
}

} // namespace lirane
