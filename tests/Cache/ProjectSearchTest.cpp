/*
 * Searches a small two-file project by text, by regular expression and by language mismatch flags,
 * and compares the hits as path and row pairs. Rows count from 1 within each file, and hits come
 * in file order.
 */
#include "ModuleFolders/Cache/ProjectSearch.h"

#include "ConsoleCapture.h"
#include "ProjectFixtures.h"

#include <gtest/gtest.h>

using namespace lirane;
using namespace lirane::test;

TEST(ProjectSearch, ScopesFlagsAndRegularExpressions) {
    test::ConsoleCapture console;
    auto project = project_with(
        {file_with("a.txt", {"abc source", "other", "third"}), file_with("b.txt", {"xyz"}, 10)});
    const auto a = project->files()[0]->items();
    a[1]->set_translated_text("abc");
    a[1]->set_polished_text("abc abc");
    a[2]->set_extra("language_mismatch_polish", true);
    project->files()[1]->items()[0]->set_extra("language_mismatch_translation", true);

    auto rows = [&](const std::string& query, SearchScope scope, bool regex, bool flagged) {
        std::vector<std::string> found;
        for (const auto& result : search_project(*project, query, scope, regex, flagged)) {
            found.push_back(result.storage_path + ":" + std::to_string(result.row));
        }
        return found;
    };
    using V = std::vector<std::string>;
    // Row 2 matches in both its translated and polished text but is listed once.
    EXPECT_EQ(rows("abc", SearchScope::ALL, false, false), (V{"a.txt:1", "a.txt:2"}));
    EXPECT_EQ(rows("abc", SearchScope::POLISH, false, false), (V{"a.txt:2"}));
    EXPECT_EQ(rows("ABC", SearchScope::ALL, false, false), V{}) << "plain search is case-sensitive";
    EXPECT_EQ(rows("^ab.\\s", SearchScope::SOURCE, true, false), (V{"a.txt:1"}));
    EXPECT_EQ(rows("", SearchScope::ALL, false, true), (V{"a.txt:3", "b.txt:1"}));
    // A blank query finds nothing, although "abc source" contains a space.
    EXPECT_EQ(rows(" ", SearchScope::ALL, false, false), V{});
    // Each scope looks at its own flag: the polish flag on row 3 does not count here, and the
    // source scope finds neither.
    EXPECT_EQ(rows("", SearchScope::TRANSLATION, false, true), (V{"b.txt:1"}));
    EXPECT_EQ(rows("", SearchScope::SOURCE, false, true), V{});
    // A broken pattern yields no rows and an error on the console instead of an exception.
    EXPECT_EQ(rows("(unclosed", SearchScope::ALL, true, false), V{});
    EXPECT_NE(console.text().find("[ERROR] 无效的正则表达式: "), std::string::npos);
}
