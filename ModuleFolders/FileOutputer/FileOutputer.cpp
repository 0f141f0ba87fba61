/*
 * Keeps the writer factories by project type and turns a project with its output settings into one
 * directory write. The factory found for the project supplies both the naming, from which the
 * OutputConfig is built, and the function that makes the writer. The output folders travel inside
 * that config, so none is passed to the directory write itself.
 */
#include "ModuleFolders/FileOutputer/FileOutputer.h"

#include "Base/TypeRegistry.h"
#include "ModuleFolders/FileOutputer/DirectoryWriter.h"

namespace lirane {

FileOutputer::FileOutputer(const std::vector<WriterFactory>& writers) {
    for (const auto& writer : writers) {
        register_writer(writer);
    }
}

void FileOutputer::register_writer(WriterFactory factory) {
    register_by_project_type(factories_, std::move(factory));
}

const WriterFactory* FileOutputer::find(const std::string& project_type) const {
    return find_by_project_type(factories_, project_type);
}

OutputConfig FileOutputer::output_config_for(const OutputNaming& naming,
                                             const std::filesystem::path& output_path,
                                             const std::filesystem::path& input_path,
                                             const OutputSettings& settings) {
    OutputConfig config;
    config.bilingual_order = settings.bilingual_order;
    config.keep_original_encoding = settings.keep_original_encoding;
    if (naming.gets_input_root) {
        config.input_root = input_path;
    }
    // An empty suffix makes the output keep its source's exact name, so the output folder must
    // then differ from the input folder, or DirectoryWriter refuses the write.
    config.translated_config = {
        true, naming.keeps_source_names ? std::string() : settings.translated_suffix, output_path};
    // Without a bilingual folder the default config stays, which has this kind disabled. With
    // output path "out" and folder "bi", the copies go under "out/bi".
    if (naming.bilingual_folder) {
        config.bilingual_config = {true, settings.bilingual_suffix,
                                   output_path / *naming.bilingual_folder};
    }
    return config;
}

void FileOutputer::output_translated_content(const CacheProject& project,
                                             const std::filesystem::path& output_path,
                                             const std::filesystem::path& input_path,
                                             const OutputSettings& settings) const {
    const WriterFactory* factory = find(project.project_type());
    // A project type without a registered writer returns here, with nothing written and nothing
    // thrown.
    if (factory == nullptr) {
        return;
    }
    // The writers a writer hands files on to are named by their own declarations.
    const auto params_for = [this, output_path, input_path,
                             settings](const std::string& project_type) {
        // A type that is not registered gets the default naming: suffixed translated copies, no
        // bilingual ones, and the input root passed on. The params returned carry an empty
        // factory, so handing on goes one level deep.
        const WriterFactory* writer = find(project_type);
        return WriterInitParams{output_config_for(writer ? writer->naming : OutputNaming{},
                                                  output_path, input_path, settings),
                                {}};
    };
    WriterInitParams params{output_config_for(factory->naming, output_path, input_path, settings),
                            {}};
    // The callback owns copies of the paths and settings but reaches the factories through `this`,
    // so it must not outlive this object.
    params.writer_init_params_factory = params_for;
    // DirectoryWriter joins storage paths to a folder, so a single input file is replaced by its
    // parent: "in/a.txt" gives "in". The config's input root keeps the path as it was given.
    const auto source_folder =
        std::filesystem::is_regular_file(input_path) ? input_path.parent_path() : input_path;
    DirectoryWriter directory_writer([make = factory->make, params] { return make(params); });
    directory_writer.write_translation_directory(project, source_folder);
}

} // namespace lirane
