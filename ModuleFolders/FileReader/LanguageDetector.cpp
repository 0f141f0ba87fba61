/*
 * Guesses the language of a text with a fastText model and manages one shared detector for the
 * process. detect turns the text into input ids, lets the model predict on them, and converts the
 * labels and log probabilities into codes and probabilities. The shared detector is loaded on the
 * first get_lang_detector call and kept until close_lang_detector; a mutex guards loading, closing
 * and the model path, but not the use of the returned reference. A custom path has to be set
 * before that first call to have an effect on it.
 */
#include "ModuleFolders/FileReader/LanguageDetector.h"

#include "Base/ApplicationFolder.h"
#include "Base/Base.h"
#include "ModuleFolders/FileReader/FastTextInput.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fasttext/fasttext.h>
#include <fmt/format.h>
#include <mutex>

namespace lirane {

namespace {

constexpr std::string_view LABEL_PREFIX = "__label__";

struct SharedDetector {
    std::mutex mutex;
    std::unique_ptr<LanguageDetector> detector;
    std::filesystem::path model_path;
};

// A function-local static is built on first use, and the language guarantees that concurrent first
// calls build it once.
SharedDetector& shared() {
    static SharedDetector instance;
    return instance;
}

} // namespace

LanguageDetector::LanguageDetector(const std::filesystem::path& model_path)
    : model_(std::make_unique<fasttext::FastText>()) {
    // The model has to be loaded before the next two lines, because FastTextInput copies the
    // model's settings and word count when it is constructed.
    model_->loadModel(model_path.string());
    dictionary_ = model_->getDictionary();
    input_ = std::make_unique<FastTextInput>(*model_);
}

// Defined here, where the types held by the unique_ptr members are complete, as deleting them
// requires.
LanguageDetector::~LanguageDetector() = default;

std::vector<LanguageGuess> LanguageDetector::detect(std::string_view text) const {
    // The text is read as one line of a file, as fastText's own tools read it: the
    // end-of-line token is a feature of its own, without which very short texts get no
    // answer at all.
    thread_local std::vector<std::int32_t> ids;
    input_->ids_of(text, ids);
    thread_local fasttext::Predictions found;
    found.clear(); // the library adds to what it is given
    // One more than needed, so that a denied label does not cost a place in the results.
    model_->predict(MAX_RESULTS + static_cast<int>(DENY_LIST.size()), ids, found,
                    static_cast<fasttext::real>(SCORE_THRESHOLD));
    std::vector<LanguageGuess> guesses;
    for (const auto& [log_probability, label_id] : found) {
        const std::string label = dictionary_->getLabel(label_id);
        // "__label__en" becomes "en"; a label without the prefix is kept whole.
        std::string code =
            label.starts_with(LABEL_PREFIX) ? label.substr(LABEL_PREFIX.size()) : label;
        if (std::find(DENY_LIST.begin(), DENY_LIST.end(), code) != DENY_LIST.end()) {
            continue;
        }
        // The model reports natural logarithms, so about -0.105 becomes a probability of about
        // 0.9.
        guesses.push_back({std::move(code), std::exp(log_probability)});
        if (guesses.size() == MAX_RESULTS) {
            break;
        }
    }
    return guesses;
}

std::filesystem::path LanguageDetector::default_model_path() {
    return application_folder() / "Resource" / "Models" / "lid.176.ftz";
}

void LanguageDetector::set_model_path(std::filesystem::path path) {
    std::lock_guard lock(shared().mutex);
    // Read only when a detector is loaded: one already in memory stays in use until it is closed.
    // An empty path selects the default model.
    shared().model_path = std::move(path);
}

LanguageDetector& get_lang_detector() {
    auto& state = shared();
    // Held through the whole load, so threads arriving meanwhile wait and then share the one
    // detector.
    std::lock_guard lock(state.mutex);
    if (state.detector) {
        return *state.detector;
    }
    Base::info("加载 fastText 文本语言检测器中...");
    const auto path =
        state.model_path.empty() ? LanguageDetector::default_model_path() : state.model_path;
    if (!std::filesystem::is_regular_file(path)) {
        Base::error(fmt::format("模型文件不存在于: {}", path.string()));
        throw std::runtime_error(fmt::format("在预期位置未找到模型文件: {}", path.string()));
    }
    const auto start = std::chrono::steady_clock::now();
    try {
        // Assigned only after construction succeeds, so a failed load leaves the pointer null and
        // the next call tries again.
        state.detector = std::make_unique<LanguageDetector>(path);
    } catch (const std::exception& e) {
        Base::error(fmt::format("加载 fastText 语言检测器失败: {}", e.what()));
        throw;
    }
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    Base::info(fmt::format("fastText 文本语言检测器已加载! ({:.2f} ms)", took.count()));
    return *state.detector;
}

void close_lang_detector() {
    auto& state = shared();
    std::lock_guard lock(state.mutex);
    if (state.detector) {
        // Ends the life of every reference handed out by get_lang_detector, so callers must be
        // done with theirs; a later get loads the model anew.
        state.detector.reset();
        Base::info("fastText 文本语言检测器已释放!");
    }
}

} // namespace lirane
