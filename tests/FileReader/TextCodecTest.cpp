/*
 * Covers the way from the bytes of a file to UTF-8 text and back: detecting the encoding, decoding
 * with the name found, and encoding again. Failures of decoding must name the file, the encoding
 * and the byte offset, whereas detection answers with a usable name even when the file cannot be
 * opened.
 */
#include "Base/TextCodec.h"
#include "ModuleFolders/FileReader/EncodingDetection.h"

#include "Base/TextFile.h"

#include "ConsoleCapture.h"
#include "TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace lirane;

namespace {

const std::filesystem::path DATA = std::filesystem::path(LIRANE_TEST_DATA_DIR) / "FileReader";

TEST(TextCodec, ShiftJisSourceIsDetectedDecodedAndEncodedBack) {
    const auto path = DATA / "shift_jis.txt";
    const std::string encoding = detect_file_encoding(path);
    const std::string bytes = read_text_file(path);
    // Uses the detected name rather than a fixed one, so what is tested is that detection and
    // codec agree on it.
    const std::string text = decode_text(bytes, encoding, path.string());
    EXPECT_TRUE(text.starts_with("吾輩は猫である。")) << encoding;
    EXPECT_EQ(encode_text(text, encoding), bytes);
    EXPECT_FALSE(can_encode("简体字：这个", encoding)) << "这 has no Shift-JIS form";
}

TEST(TextCodec, UndecodableBytesNameTheFileAndOffset) {
    // The offset counts bytes from zero, not characters: 2 for "ok", 3 for the kana and 6 for "
    // then " put 0xFF at 11.
    const std::string bytes = "ok\xE3\x81\x82 then \xFF";
    try {
        decode_text(bytes, "utf-8", "a.txt");
        FAIL() << "expected a failure";
    } catch (const TextCodecError& e) {
        EXPECT_STREQ(e.what(), "a.txt: not valid utf-8 at byte offset 11");
    }
    // The same through an ICU converter: 0x81 0x20 is no Shift-JIS character.
    try {
        decode_text(std::string("abc\x81 "), "Shift_JIS", "b.txt");
        FAIL() << "expected a failure";
    } catch (const TextCodecError& e) {
        // The offset is that of the lead byte 0x81, not of the blank that fails to complete it.
        EXPECT_NE(std::string(e.what()).find("b.txt: not valid Shift_JIS at byte offset 3"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_THROW(decode_text("x", "no-such-encoding", "c.txt"), TextCodecError);
}

TEST(TextCodec, DetectionFallsBackToUtf8) {
    test::TempDir dir;
    test::ConsoleCapture console;
    // Plain ASCII or UTF-8 texts come back under a name that decodes them.
    write_file_atomically(dir / "ascii.txt", "Just some words.\n");
    const auto ascii = detect_file_encoding(dir / "ascii.txt");
    EXPECT_EQ(decode_text("Just", ascii, "ascii.txt"), "Just");
    // A file that cannot be opened is never an error of detection.
    EXPECT_EQ(detect_file_encoding(dir / "missing.txt"), "utf-8");
    EXPECT_NE(console.text().find("检测过程出错"), std::string::npos);
}

} // namespace
