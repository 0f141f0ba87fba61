/*
 * Converts text between UTF-8 and other encodings, with UTF-16 as the middle form because ICU
 * converters read and write that. Names that mean UTF-8 bypass ICU: decoding then checks and
 * copies the bytes, encoding only copies them. Any other name opens a fresh converter for the
 * call, so calls share no state. Failures become TextCodecError, which can_encode turns into a
 * plain false.
 */
#include "Base/TextCodec.h"

#include "Base/Utf8.h"

#include <fmt/format.h>
#include <memory>
#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>
#include <vector>

namespace lirane {

namespace {

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

Converter open_strict(const std::string& encoding) {
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(encoding.c_str(), &status));
    if (U_FAILURE(status)) {
        throw TextCodecError(fmt::format("unknown text encoding '{}'", encoding));
    }
    // The STOP callbacks make a bad sequence an error instead of a substitution character.
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                        &status);
    ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                          &status);
    return converter;
}

std::string utf16_to_utf8(const std::u16string& text) {
    // Called twice: the first call has no buffer and only measures, the second fills a buffer of
    // exactly that size. One unit for U+00E9, for example, measures as 2 bytes.
    std::string out;
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strToUTF8(nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()), &status);
    out.resize(static_cast<std::size_t>(length));
    // Measuring ends with a buffer overflow status, and ICU functions do nothing when handed a
    // failed status, so it must be cleared. Input that is not valid fails again in the second
    // call, whose status is the one checked.
    status = U_ZERO_ERROR;
    u_strToUTF8(out.data(), length, &length, text.data(), static_cast<int32_t>(text.size()),
                &status);
    if (U_FAILURE(status)) {
        throw TextCodecError(
            fmt::format("decoded text is not valid Unicode ({})", u_errorName(status)));
    }
    return out;
}

std::u16string utf8_to_utf16(std::string_view text) {
    std::u16string out;
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strFromUTF8(nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()), &status);
    out.resize(static_cast<std::size_t>(length));
    status = U_ZERO_ERROR;
    u_strFromUTF8(out.data(), length, &length, text.data(), static_cast<int32_t>(text.size()),
                  &status);
    if (U_FAILURE(status)) {
        throw TextCodecError("text to encode is not valid UTF-8");
    }
    return out;
}

// The common case needs no conversion at all, only a check.
std::string decode_utf8(std::string_view bytes, const std::string& source_name) {
    // Checked by the vector validator rather than a step per character: most inputs are UTF-8.
    if (const auto bad = first_invalid_utf8(bytes); bad != std::string_view::npos) {
        throw TextCodecError(
            fmt::format("{}: not valid utf-8 at byte offset {}", source_name, bad));
    }
    return std::string(bytes);
}

} // namespace

// "UTF_8" becomes "utf8" and matches, while "utf-8-sig" becomes "utf8sig" and does not. Only ASCII
// letters are lowered, so the locale plays no part.
bool is_utf8_name(std::string_view encoding) {
    std::string name;
    for (const char c : encoding) {
        if (c != '-' && c != '_') {
            name += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        }
    }
    return name == "utf8";
}

bool is_known_encoding(const std::string& encoding) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(encoding.c_str(), &status);
    if (converter != nullptr) {
        ucnv_close(converter);
    }
    return U_SUCCESS(status);
}

std::string decode_text(std::string_view bytes, const std::string& encoding,
                        const std::string& source_name) {
    if (is_utf8_name(encoding)) {
        return decode_utf8(bytes, source_name);
    }
    // open_strict knows only the encoding, so its message is rethrown with the source name in
    // front.
    Converter converter = [&] {
        try {
            return open_strict(encoding);
        } catch (const TextCodecError& e) {
            throw TextCodecError(fmt::format("{}: {}", source_name, e.what()));
        }
    }();
    // A starting size, not a limit: 3 bytes get 19 units. The extra 16 keep the size above zero
    // for empty input, so doubling it below always gives more room.
    std::u16string out(bytes.size() + 16, u'\0');
    const char* begin = bytes.data();
    const char* source = begin;
    const char* const source_end = begin + bytes.size();
    std::size_t written = 0;
    while (true) {
        UErrorCode status = U_ZERO_ERROR;
        // Worked out anew each round, since the resize below may have moved the buffer.
        UChar* target = out.data() + written;
        ucnv_toUnicode(converter.get(), &target, out.data() + out.size(), &source, source_end,
                       nullptr, true, &status);
        written = static_cast<std::size_t>(target - out.data());
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            out.resize(out.size() * 2);
            // The source pointer and the converter keep their place, so the next round goes on
            // after the units already written.
            continue;
        }
        if (U_FAILURE(status)) {
            char invalid[32];
            int8_t invalid_length = sizeof invalid;
            UErrorCode ignored = U_ZERO_ERROR;
            ucnv_getInvalidChars(converter.get(), invalid, &invalid_length, &ignored);
            // The converter has already read past the bad sequence, so its length is taken off: a
            // single bad byte at offset 2 leaves the source pointer at 3, and 3 - 1 gives 2.
            const auto offset = (source - begin) - (U_SUCCESS(ignored) ? invalid_length : 0);
            throw TextCodecError(
                fmt::format("{}: not valid {} at byte offset {}", source_name, encoding, offset));
        }
        break;
    }
    out.resize(written);
    return utf16_to_utf8(out);
}

std::string encode_text(std::string_view text, const std::string& encoding) {
    if (is_utf8_name(encoding)) {
        return std::string(text);
    }
    Converter converter = open_strict(encoding);
    const std::u16string wide = utf8_to_utf16(text);
    // Four bytes per UTF-16 unit is again only a first size; the loop doubles it on overflow as in
    // decode_text.
    std::string out(wide.size() * 4 + 16, '\0');
    const UChar* begin = wide.data();
    const UChar* source = begin;
    std::size_t written = 0;
    while (true) {
        UErrorCode status = U_ZERO_ERROR;
        char* target = out.data() + written;
        ucnv_fromUnicode(converter.get(), &target, out.data() + out.size(), &source,
                         begin + wide.size(), nullptr, true, &status);
        written = static_cast<std::size_t>(target - out.data());
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            out.resize(out.size() * 2);
            continue;
        }
        if (U_FAILURE(status)) {
            throw TextCodecError(fmt::format(
                "text cannot be written in {}: it holds a character that {} cannot represent",
                encoding, encoding));
        }
        break;
    }
    out.resize(written);
    return out;
}

// Does the full conversion and drops the result, so it costs as much as encode_text. An unknown
// encoding gives false too.
bool can_encode(std::string_view text, const std::string& encoding) {
    try {
        encode_text(text, encoding);
        return true;
    } catch (const TextCodecError&) {
        return false;
    }
}

} // namespace lirane
