#include "ModuleFolders/SimpleExecutor/ConsoleFrame.h"

#include <gtest/gtest.h>

using namespace lirane;

TEST(ConsoleFrame, HeaderIsCentredByCharactersLikePython) {
    // str.center: the odd blank goes left only when padding and width are both odd.
    EXPECT_EQ(ConsoleFrame::centred("ab", 7), "   ab  ");
    EXPECT_EQ(ConsoleFrame::centred("abc", 8), "  abc   ");
    EXPECT_EQ(ConsoleFrame::centred("abc", 7), "  abc  ");
    EXPECT_EQ(ConsoleFrame::centred("too long", 4), "too long");

    const auto header = ConsoleFrame::header(" 批次 1/3 ");
    std::string bar;
    for (int i = 0; i < 48; ++i) {
        bar += "═";
    }
    // " 批次 12/3 " is 9 characters: 39 blanks around it, 19 on the left.
    EXPECT_EQ(ConsoleFrame::header(" 批次 12/3 "), "╔" + bar + "\n║" + std::string(19, ' ') +
                                                       " 批次 12/3 " + std::string(20, ' ') +
                                                       "\n╠" + bar);
    EXPECT_EQ(header, "╔" + bar + "\n║" + std::string(20, ' ') + " 批次 1/3 " +
                          std::string(20, ' ') + "\n╠" + bar);
    EXPECT_TRUE(ConsoleFrame::rule().starts_with("├─"));
}
