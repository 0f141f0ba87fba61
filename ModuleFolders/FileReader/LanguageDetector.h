#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fasttext {
class FastText;
class Dictionary;
} // namespace fasttext

namespace lirane {

class FastTextInput;

// One identified language: its plain code ("ja", "en", ...) and probability.
struct LanguageGuess {
    std::string code;
    double probability = 0.0;
};

// The language identifier: fastText with the published lid.176 model. One instance serves
// the whole process; it is loaded on first use and released after each read of an input,
// because a read is the only time it is needed and the model is large next to the rest.
class LanguageDetector {
public:
    static constexpr int MAX_RESULTS = 4;
    static constexpr double SCORE_THRESHOLD = 0.0001;
    // Codes never reported (the model confuses Hmong with too many short Latin texts).
    static inline const std::vector<std::string> DENY_LIST{"hmn"};

    explicit LanguageDetector(const std::filesystem::path& model_path);
    ~LanguageDetector();
    LanguageDetector(const LanguageDetector&) = delete;
    LanguageDetector& operator=(const LanguageDetector&) = delete;

    // At most MAX_RESULTS languages above the threshold, most probable first; empty when
    // none is. The text should be one line (fastText reads up to the first line break).
    std::vector<LanguageGuess> detect(std::string_view text) const;

    // Where the model file is expected: Resource/Models/lid.176.ftz in the program's folder.
    static std::filesystem::path default_model_path();
    // Points the shared detector at another model file (tests); takes effect at the next load.
    static void set_model_path(std::filesystem::path path);

private:
    std::unique_ptr<fasttext::FastText> model_;
    std::shared_ptr<const fasttext::Dictionary> dictionary_;
    std::unique_ptr<FastTextInput> input_;
};

// The shared detector, loaded on first use; throws when the model file is missing or
// cannot be loaded.
LanguageDetector& get_lang_detector();
// Releases the shared detector, if loaded; the next use loads it again.
void close_lang_detector();

} // namespace lirane
