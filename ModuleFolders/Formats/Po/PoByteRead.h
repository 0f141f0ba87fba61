#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lirane {

// libgettextpo decodes every character of a UTF-8 catalogue through iconv only to check it,
// which is more than half of its parse. When the caller has already checked the bytes as
// UTF-8, the library can read them one by one instead (UTF-8 never puts a quote or a
// backslash inside a character): it is handed a copy of the catalogue in which the header's
// charset is the template placeholder "CHARSET", which it reads without decoding and, in a
// file named .pot, without a warning. The copy keeps every line where it was, so entries and
// line numbers are the same.
class PoByteReadCopy {
public:
    // A copy for `text` (the catalogue's bytes, valid UTF-8), or none when its header does
    // not declare UTF-8 where the library looks for it; then the catalogue is read as it is.
    static std::optional<PoByteReadCopy> of(std::string_view text);
    ~PoByteReadCopy();
    PoByteReadCopy(PoByteReadCopy&& other) noexcept;
    PoByteReadCopy(const PoByteReadCopy&) = delete;
    PoByteReadCopy& operator=(const PoByteReadCopy&) = delete;
    PoByteReadCopy& operator=(PoByteReadCopy&&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The header's msgstr as the library read it from the copy, with the charset the
    // catalogue really declares put back.
    std::string restore_charset(std::string header) const;

private:
    PoByteReadCopy(std::filesystem::path path, std::string charset)
        : path_(std::move(path)), charset_(std::move(charset)) {}
    std::filesystem::path path_;
    std::string charset_;
};

// Where the header declares a UTF-8 charset: the value after the first "charset=" in the
// msgstr of the first `msgid ""` entry without a context. None when there is no such header,
// when it declares another charset, or when its msgstr holds numeric escapes that could spell
// a different first "charset=" once unescaped.
struct ByteRange {
    std::size_t offset = 0;
    std::size_t length = 0;
};
std::optional<ByteRange> po_header_utf8_charset(std::string_view text);

} // namespace lirane
