/*
 * Compares rendered log tables and progress bars with exact expected text. Widths are counted in
 * terminal columns, where a Chinese, Japanese or Korean character or an emoji takes two, and not
 * in bytes or characters.
 */
#include "Base/ConsoleTable.h"
#include "Base/Console.h"

#include <gtest/gtest.h>

using namespace lirane;

TEST(ConsoleTable, FoldsWideTextShowsBracketsLiterallyAndColoursOnlyTheArrow) {
    // At width 20 the borders and spaces leave 16 columns. The first row fills them: 8 for four
    // wide characters, 6 for the number and its spaces, 2 for the last. The second fills them up
    // to the arrow, so " hero" moves to a new line.
    const std::vector<std::string> rows = {
        "任务耗时 1.00 秒", std::string("\\C[2]勇者[/] ") + std::string(TABLE_ARROW) + " hero"};
    const auto plain = render_log_table(rows, true, 20, false);
    EXPECT_EQ(plain, "\n"
                     "+------------------+\n"
                     "| 任务耗时 1.00 秒 |\n"
                     "+------------------+\n"
                     "| \\C[2]勇者[/] --> |\n"
                     "|  hero            |\n"
                     "+------------------+\n");
    const auto coloured = render_log_table(rows, false, 20, true);
    EXPECT_NE(coloured.find("\x1b[31m+"), std::string::npos) << "red border on failure";
    EXPECT_NE(coloured.find("\x1b[94m-->"), std::string::npos) << "bright blue arrow";
    // The same sequences as the console gives the markup of such a table.
    const std::string rule = "[red]+------------------+[/]\n";
    // Padding goes outside the white markup; " hero" takes 5 of 16 columns and gets 11.
    const auto line = [](std::string_view text, std::size_t padding) {
        return "[red]|[/] [white]" + std::string(text) + "[/]" + std::string(padding, ' ') +
               " [red]|[/]\n";
    };
    const auto markup = "\n" + rule + line("任务耗时 1.00 秒", 0) + rule +
                        line("\\C\\[2]勇者\\[/] [bright_blue]-->[/]", 0) + line(" hero", 11) + rule;
    EXPECT_EQ(coloured, Console::render(markup, true));
}

TEST(ConsoleTable, DisplayWidthAndProgressBar) {
    EXPECT_EQ(display_width("abc"), 3u);
    EXPECT_EQ(display_width("日本語"), 6u);
    EXPECT_EQ(display_width("한글😀"), 6u);
    EXPECT_EQ(render_progress_bar("生成翻译任务", 1, 4, 8), "生成翻译任务  25% |##------| 1/4");
    // A total of zero counts as complete.
    EXPECT_EQ(render_progress_bar("x", 0, 0, 4), "x 100% |####| 0/0");
}
