/*
 * Appends a test-only format to copies of the built-in reader and writer lists and takes one file
 * the whole way through them. The file goes from disk through the reader registry into a cache
 * project, its items get translations by hand, and the writer registry turns the project into a
 * translated and a bilingual file.
 */
#include "Toy/ToyFormat.h"

#include "ModuleFolders/FileOutputer/FileOutputer.h"
#include "ModuleFolders/FileReader/FileReader.h"
#include "ModuleFolders/Formats/BuiltinFormats.h"

#include "Base/TextFile.h"

#include "ConsoleCapture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace lirane;

namespace {

TEST(FileFormats, AFormatDeclaredOnceIsReadAndWrittenByTheRegistries) {
    test::TempDir dir;
    test::ConsoleCapture console;
    const FileFormat toy = test::toy_format();
    EXPECT_EQ(toy.reader.recognition.extension, "toy");

    auto readers = builtin_readers();
    readers.push_back(toy.reader);
    auto writers = builtin_writers();
    writers.push_back(toy.writer);
    const FileReader reader(readers);
    const FileOutputer outputer(writers);
    EXPECT_EQ(reader.get_support_project_types().back(), "Toy");

    test::write_file(dir / "in" / "sub" / "menu.toy", "start=Start the game\nquit=Quit\n");
    // A file with another extension lies next to the toy file. It must not join the project, which
    // is why exactly one file is expected below.
    test::write_file(dir / "in" / "notes.txt", "Not a toy file.\n");
    const auto project = reader.read_files("Toy", dir / "in", "");
    ASSERT_TRUE(project);
    const auto files = project->files();
    ASSERT_EQ(files.size(), 1u);
    const auto file = files.front();
    // The path is relative to the input directory, and the subdirectory in it comes back under
    // both output directories.
    EXPECT_EQ(file->storage_path(), "sub/menu.toy");
    const auto items = file->items();
    ASSERT_EQ(items.size(), 2u);
    items[0]->set_translated_text("开始游戏");
    items[1]->set_translated_text("退出");

    outputer.output_translated_content(*project, dir / "out", dir / "in", OutputSettings{});
    EXPECT_EQ(read_text_file(dir / "out" / "sub" / "menu_translated.toy"),
              "start=开始游戏\nquit=退出\n");
    EXPECT_EQ(read_text_file(dir / "out" / "bilingual_toy" / "sub" / "menu_bilingual.toy"),
              "start=Start the game\nstart=开始游戏\nquit=Quit\nquit=退出\n");
}

} // namespace
