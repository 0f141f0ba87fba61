/*
 * Chooses an inner reader for each path by extension and then by content, and passes the whole
 * read to it. The choice goes through type_of, whose last answer is kept so that repeated
 * questions about one path cost one test. An inner reader is entered before its first file, and
 * exit ends just those that were entered.
 */
#include "ModuleFolders/Formats/AutoType/AutoTypeReader.h"

#include "ModuleFolders/Formats/AutoType/LifetimeEnd.h"

#include <stdexcept>

namespace lirane {

namespace {

// Gives "json" for "a.json" and an empty string for a name without an extension.
std::string extension_of(const std::filesystem::path& path) {
    const std::string extension = path.extension().string();
    return extension.empty() ? extension : extension.substr(1);
}

} // namespace

AutoTypeReader::AutoTypeReader(const ReaderInitParams& params,
                               const std::vector<ReaderFactory>& factories)
    : BaseSourceReader(params.input_config) {
    for (const auto& factory : factories) {
        // Skipping its own type keeps the reader from building itself again without end.
        if (factory.project_type == PROJECT_TYPE) {
            continue;
        }
        auto reader = factory.make(params.reader_init_params_factory
                                       ? params.reader_init_params_factory(factory.project_type)
                                       : ReaderInitParams{params.input_config, {}});
        // Must come before the next line, which moves the reader away.
        extensions_.insert(reader->support_file());
        readers_.emplace_back(factory.project_type, std::move(reader));
    }
}

bool AutoTypeReader::can_read_by_extension(const std::filesystem::path& path) {
    return extensions_.contains(extension_of(path));
}

bool AutoTypeReader::can_read_by_content(const std::filesystem::path& path) {
    return type_of(path).has_value();
}

std::optional<std::string>
AutoTypeReader::get_file_project_type(const std::filesystem::path& path) {
    return type_of(path);
}

// The answer is kept by path alone, an empty one included, so a change in the file's content goes
// unnoticed until another path is asked about.
std::optional<std::string> AutoTypeReader::type_of(const std::filesystem::path& path) {
    if (path == last_path_) {
        return last_type_;
    }
    const std::string extension = extension_of(path);
    std::optional<std::string> type;
    for (const auto& [reader_type, reader] : readers_) {
        if (reader->support_file() == extension && reader->can_read(path, false)) {
            // The reader's own answer is used, not its registered type; reader_of then needs a
            // reader registered under that answer, or the file is skipped.
            type = reader->get_file_project_type(path);
            break;
        }
    }
    last_path_ = path;
    last_type_ = type;
    return type;
}

BaseSourceReader* AutoTypeReader::reader_of(const std::string& project_type) const {
    for (const auto& [type, reader] : readers_) {
        if (type == project_type) {
            return reader.get();
        }
    }
    return nullptr;
}

CacheFilePtr AutoTypeReader::read_source_file(const std::filesystem::path& path) {
    const auto type = type_of(path);
    BaseSourceReader* reader = type ? reader_of(*type) : nullptr;
    if (reader == nullptr) {
        return nullptr;
    }
    if (!started_.contains(*type)) {
        reader->enter();
        // Recorded only after enter has returned, so a reader whose enter throws is not ended
        // later.
        started_.insert(*type);
    }
    return reader->read_source_file(path);
}

CacheFilePtr AutoTypeReader::on_read_source(const std::filesystem::path& /*path*/,
                                            const PreReadMetadata& /*metadata*/) {
    // Not reached through read_source_file, which is overridden here to hand the file over.
    throw std::logic_error("the automatic type reads each file with the reader of its type");
}

// Joins the rules of all inner readers, used or not; duplicates are kept.
std::vector<std::string> AutoTypeReader::exclude_rules() const {
    std::vector<std::string> rules;
    for (const auto& [type, reader] : readers_) {
        const auto own = reader->exclude_rules();
        rules.insert(rules.end(), own.begin(), own.end());
    }
    return rules;
}

void AutoTypeReader::exit() {
    // end_started empties the set, so a second exit does nothing until another file is read.
    end_started(started_, "reader", [this](const std::string& type) { return reader_of(type); });
}

} // namespace lirane
