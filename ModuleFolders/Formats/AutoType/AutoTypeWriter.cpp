/*
 * Passes each file to the inner writer registered for the file's recorded project type. Both kinds
 * of output meet in dispatch, which looks up the writer, asks whether it can write that kind,
 * enters it on first use and then calls its write. The set of started types is shared by both
 * kinds, so a writer is entered once for them and ended once in exit.
 */
#include "ModuleFolders/Formats/AutoType/AutoTypeWriter.h"

#include "ModuleFolders/Formats/AutoType/LifetimeEnd.h"

#include <stdexcept>

namespace lirane {

AutoTypeWriter::AutoTypeWriter(const WriterInitParams& params,
                               const std::vector<WriterFactory>& factories)
    : BaseTranslationWriter(params.output_config) {
    for (const auto& factory : factories) {
        // Its own type is left out, as it would otherwise create itself again.
        if (factory.project_type == PROJECT_TYPE) {
            continue;
        }
        // If two factories name the same type, the later one replaces the earlier.
        writers_[factory.project_type] =
            factory.make(params.writer_init_params_factory
                             ? params.writer_init_params_factory(factory.project_type)
                             : WriterInitParams{params.output_config, {}});
    }
}

void AutoTypeWriter::dispatch(TranslationMode mode, const std::filesystem::path& output_path,
                              const CacheFile& file, const std::filesystem::path& source_path) {
    const std::string type = file.file_project_type();
    const auto found = writers_.find(type);
    // A file of an unknown type, or a kind its writer does not produce, is passed over without an
    // error.
    if (found == writers_.end() || !found->second->can_write(mode)) {
        return;
    }
    if (!started_.contains(type)) {
        found->second->enter();
        // Follows enter, so a writer that failed to start is not asked to exit.
        started_.insert(type);
    }
    found->second->write(mode, output_path, file, source_path);
}

void AutoTypeWriter::write_translated_file(const std::filesystem::path& output_path,
                                           const CacheFile& file,
                                           const std::filesystem::path& source_path) {
    dispatch(TranslationMode::TRANSLATED, output_path, file, source_path);
}

void AutoTypeWriter::write_bilingual_file(const std::filesystem::path& output_path,
                                          const CacheFile& file,
                                          const std::filesystem::path& source_path) {
    dispatch(TranslationMode::BILINGUAL, output_path, file, source_path);
}

void AutoTypeWriter::on_write_translated(const std::filesystem::path&, const CacheFile&,
                                         const PreWriteMetadata&, const std::filesystem::path&) {
    // The overridden file methods dispatch before this hook could be used.
    throw std::logic_error("the automatic type writes each file with the writer of its type");
}

void AutoTypeWriter::on_write_bilingual(const std::filesystem::path&, const CacheFile&,
                                        const PreWriteMetadata&, const std::filesystem::path&) {
    throw std::logic_error("the automatic type writes each file with the writer of its type");
}

void AutoTypeWriter::exit() {
    end_started(started_, "writer",
                [this](const std::string& type) { return writers_.at(type).get(); });
}

} // namespace lirane
