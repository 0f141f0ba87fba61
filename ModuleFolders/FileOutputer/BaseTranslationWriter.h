#pragma once

#include "ModuleFolders/Cache/CacheFile.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace lirane {

// The settings of one output kind.
struct TranslationOutputConfig {
    bool enabled = false;
    std::string name_suffix;                          // inserted before the file extension
    std::optional<std::filesystem::path> output_root; // where the files of this kind go
};

enum class BilingualOrder { SOURCE_FIRST, TRANSLATION_FIRST };

// "source_first" or "translation_first"; anything else reads as SOURCE_FIRST.
BilingualOrder bilingual_order_from(const std::string& value);

struct OutputConfig {
    TranslationOutputConfig translated_config{true, "_translated", std::nullopt};
    TranslationOutputConfig bilingual_config{false, "_bilingual", std::nullopt};
    std::optional<std::filesystem::path> input_root;
    BilingualOrder bilingual_order = BilingualOrder::TRANSLATION_FIRST;
    // Write translated copies in their source's encoding when every text fits in it.
    bool keep_original_encoding = false;
};

// The encoding a text output is written in.
struct PreWriteMetadata {
    std::string encoding = "utf-8";
};

// The output kinds, in the order the directory writer tries them.
enum class TranslationMode { TRANSLATED, BILINGUAL };
inline constexpr TranslationMode TRANSLATION_MODES[] = {TranslationMode::TRANSLATED,
                                                        TranslationMode::BILINGUAL};

// The named construction arguments of a writer; the automatic type also gets a way to build
// the arguments of the other types' writers.
struct WriterInitParams {
    OutputConfig output_config;
    std::function<WriterInitParams(const std::string& project_type)> writer_init_params_factory;
};

// Writes the files of one project type back in their format. A writer lives for one project
// write: enter() before the first file, exit() after the last. A writer is a translated
// writer, a bilingual writer or both (BaseTranslatedWriter, BaseBilingualWriter).
//
// Each writer class declares `static constexpr const char* PROJECT_TYPE` and may hide
// is_environ_supported(); writer_factory<W>() reads both.
class BaseTranslationWriter {
public:
    explicit BaseTranslationWriter(OutputConfig output_config);
    virtual ~BaseTranslationWriter();
    BaseTranslationWriter(const BaseTranslationWriter&) = delete;
    BaseTranslationWriter& operator=(const BaseTranslationWriter&) = delete;

    virtual std::string get_project_type() const = 0;
    static bool is_environ_supported() { return true; }

    // Whether this writer writes that kind and its settings enable it.
    bool can_write(TranslationMode mode) const;
    // Calls the write operation of the kind (write_translated_file or write_bilingual_file).
    void write(TranslationMode mode, const std::filesystem::path& output_path,
               const CacheFile& file, const std::filesystem::path& source_path);

    virtual void enter() {}
    virtual void exit() {}

    const OutputConfig& output_config() const { return output_config_; }

private:
    OutputConfig output_config_;
};

// Where a format's outputs go and what they are called. Translated copies go straight under
// the output folder; bilingual copies, for formats that have them, into their own sub-folder.
struct OutputNaming {
    // The sub-folder of the bilingual copies; none: the format writes no bilingual copy.
    std::optional<std::string> bilingual_folder;
    // Translated copies keep their sources' exact names, because they replace the sources
    // (game scripts and projects); otherwise the translated suffix goes before the extension.
    bool keeps_source_names = false;
    // Whether the writer is told the input root; writers that hand each file on to the
    // writer of its own type are not, the writers they hand on to are.
    bool gets_input_root = true;
};

// How the registry builds a writer, and how its outputs are named.
struct WriterFactory {
    std::string project_type;
    bool environ_supported = true;
    std::function<std::unique_ptr<BaseTranslationWriter>(const WriterInitParams&)> make;
    OutputNaming naming;
};

template <class Writer, class... Bound>
WriterFactory writer_factory(Bound... bound) {
    WriterFactory factory;
    factory.project_type = Writer::PROJECT_TYPE;
    factory.environ_supported = Writer::is_environ_supported();
    factory.make = [=](const WriterInitParams& params) -> std::unique_ptr<BaseTranslationWriter> {
        return std::make_unique<Writer>(params, bound...);
    };
    return factory;
}

} // namespace lirane
