/*
 * Guesses a file's encoding from its bytes with two detectors in turn. uchardet is asked first;
 * ICU's statistical detector runs only when uchardet gives no name that the program's decoder
 * knows. A guess below the minimum confidence, no guess at all, or an exception ends in "utf-8"
 * with a logged message, so the caller gets a name in each of these cases.
 */
#include "ModuleFolders/FileReader/EncodingDetection.h"

#include "Base/Base.h"
#include "Base/TextCodec.h"
#include "Base/TextFile.h"

#include <fmt/format.h>
#include <memory>
#include <optional>
#include <uchardet/uchardet.h>
#include <unicode/ucsdet.h>

namespace lirane {

namespace {

struct Guess {
    std::string encoding;
    double confidence = 0.0;
};

std::optional<std::string> first_detector(const std::string& bytes) {
    std::unique_ptr<std::remove_pointer_t<uchardet_t>, decltype(&uchardet_delete)> detector(
        uchardet_new(), &uchardet_delete);
    if (uchardet_handle_data(detector.get(), bytes.data(), bytes.size()) != 0) {
        return std::nullopt;
    }
    // Marks the end of the input; uchardet settles on its result here, so the name must be asked
    // for afterwards.
    uchardet_data_end(detector.get());
    // Copied into a string because the returned characters belong to the detector, which is freed
    // on return.
    std::string name = uchardet_get_charset(detector.get());
    // A few uchardet names (old Mac code pages, for instance) are unknown to ICU; those go
    // to the fallback, whose names always are ICU's.
    if (name.empty() || !is_known_encoding(name)) {
        return std::nullopt;
    }
    return name;
}

std::optional<Guess> statistical_detector(const std::string& bytes) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UCharsetDetector, decltype(&ucsdet_close)> detector(ucsdet_open(&status),
                                                                        &ucsdet_close);
    if (U_FAILURE(status)) {
        throw std::runtime_error(u_errorName(status));
    }
    // ICU keeps a pointer to the bytes instead of copying them, so they must outlive the detector;
    // the caller's string does.
    ucsdet_setText(detector.get(), bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    const UCharsetMatch* match = ucsdet_detect(detector.get(), &status);
    if (U_FAILURE(status) || match == nullptr) {
        return std::nullopt;
    }
    const char* name = ucsdet_getName(match, &status);
    const int32_t confidence = ucsdet_getConfidence(match, &status);
    if (U_FAILURE(status) || name == nullptr) {
        return std::nullopt;
    }
    // ICU rates from 0 to 100, so a rating of 35 becomes 0.35, the scale of minimum_confidence.
    // Guess copies the name before the detector that owns it is closed.
    return Guess{name, confidence / 100.0};
}

} // namespace

std::string detect_file_encoding(const std::filesystem::path& path, double minimum_confidence) {
    try {
        const std::string bytes = read_text_file(path);
        std::optional<Guess> guess;
        if (auto name = first_detector(bytes)) {
            // uchardet's answer counts as certain, so a minimum of up to 1.0 filters only the
            // statistical guess.
            guess = Guess{*name, 1.0};
        } else {
            guess = statistical_detector(bytes);
            if (guess) {
                Base::warning(
                    fmt::format("文件 {} 首选检测器未给出结果，统计检测结果: {} (置信度 {:.2f})",
                                path.string(), guess->encoding, guess->confidence));
            }
        }
        if (!guess || guess->confidence < minimum_confidence) {
            Base::warning(fmt::format("文件 {} 编码检测失败，默认使用`utf-8`编码", path.string()));
            return "utf-8";
        }
        return guess->encoding;
    } catch (const std::exception& e) {
        Base::error(fmt::format("文件 {} 检测过程出错: {}", path.string(), e.what()));
        return "utf-8";
    }
}

} // namespace lirane
