#include "Base/TextFile.h"

#include "TempDir.h"

#include <gtest/gtest.h>

using namespace lirane;

namespace {

std::vector<std::string> names_in(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(AtomicFileWriter, PiecesReplaceTheFileOnlyAtCommit) {
    // Flushed to disk or not, the target changes only at the commit.
    for (const auto durability :
         {Durability::SURVIVES_POWER_LOSS, Durability::SURVIVES_PROGRAM_CRASH}) {
        test::TempDir dir;
        const auto target = dir / "data.json";
        write_file_atomically(target, "old");
        {
            AtomicFileWriter writer(target, DEFAULT_FILE_PERMISSIONS, durability);
            writer.write("new ");
            writer.write(std::string(5 << 20, 'x')); // past the point where writing back starts
            EXPECT_EQ(read_text_file(target), "old") << "the target is untouched until the commit";
            EXPECT_EQ(names_in(dir.path()).size(), 2u) << "the pieces go to a temporary file";
            writer.commit();
            EXPECT_THROW(writer.write("more"), std::logic_error);
        }
        const auto text = read_text_file(target);
        EXPECT_EQ(text.size(), 4 + (5u << 20));
        EXPECT_TRUE(text.starts_with("new xxx"));
        EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"data.json"});
    }
}

TEST(AtomicFileWriter, AbandonedWriteKeepsTheOldFileAndLeavesNothingBehind) {
    test::TempDir dir;
    const auto target = dir / "data.json";
    write_file_atomically(target, "old");
    try {
        AtomicFileWriter writer(target);
        writer.write("half of it");
        throw std::runtime_error("the producer failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(read_text_file(target), "old");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"data.json"});
    EXPECT_THROW(AtomicFileWriter(dir / "missing" / "data.json"), std::runtime_error);
}

TEST(ReadFileBytes, ReadsTheWholeFileAndNamesAMissingOne) {
    test::TempDir dir;
    write_file_atomically(dir / "a.txt", "contents");
    write_file_atomically(dir / "empty.txt", "");
    EXPECT_EQ(read_file_bytes(dir / "a.txt").text(), "contents");
    EXPECT_EQ(read_file_bytes(dir / "empty.txt").text(), "");
    try {
        read_file_bytes(dir / "missing.txt");
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("missing.txt"), std::string::npos) << e.what();
    }
}
