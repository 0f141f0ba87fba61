#pragma once

#include <stdexcept>
#include <string>

namespace lirane {

enum class TranslationStatus : int {
    UNTRANSLATED = 0,
    TRANSLATED = 1,
    POLISHED = 2,
    EXCLUDED = 7, // never sent to a model
};

// Ids of the readers and writers; stored in cache files and settings.
namespace ProjectType {
inline constexpr const char* AUTO_TYPE = "AutoType";
inline constexpr const char* DOCX = "Docx";
inline constexpr const char* EPUB = "Epub";
inline constexpr const char* LRC = "Lrc";
inline constexpr const char* MD = "Md";
inline constexpr const char* MTOOL = "Mtool";
inline constexpr const char* OFFICE_CONVERSION_PDF = "OfficeConversionPdf";
inline constexpr const char* OFFICE_CONVERSION_DOC = "OfficeConversionDoc";
inline constexpr const char* PARATRANZ = "Paratranz";
inline constexpr const char* RENPY = "Renpy";
inline constexpr const char* SRT = "Srt";
inline constexpr const char* ASS = "Ass";
inline constexpr const char* SSA = "Ssa";
inline constexpr const char* TPP = "Tpp";
inline constexpr const char* TRANS = "Trans";
inline constexpr const char* TXT = "Txt";
inline constexpr const char* VNT = "Vnt";
inline constexpr const char* VTT = "Vtt";
inline constexpr const char* I18NEXT = "I18next";
inline constexpr const char* PO = "Po";
inline constexpr const char* LAYOUT_PDF = "LayoutPdf";
} // namespace ProjectType

// A cache file or record that cannot be read; the message names the file (when known) and
// where in it the fault is.
struct CacheFormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The platform's line separator, the default line ending of a file record.
#ifdef _WIN32
inline constexpr const char* PLATFORM_LINE_SEPARATOR = "\r\n";
#else
inline constexpr const char* PLATFORM_LINE_SEPARATOR = "\n";
#endif

} // namespace lirane
