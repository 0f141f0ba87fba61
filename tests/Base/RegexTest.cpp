#include "Base/Regex.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace lirane;

namespace {

using Groups = std::vector<std::optional<std::string>>;

struct FindCase {
    const char* what;
    const char* pattern;
    unsigned options;
    const char* subject;
    std::optional<std::size_t> start; // nullopt: no match expected
    Groups groups;                    // every group, 0 first
};

Groups groups_of(const RegexMatch& match) {
    Groups groups;
    for (std::size_t i = 0; i < match.size(); ++i) {
        const auto text = match.group(i);
        groups.push_back(text ? std::optional<std::string>(*text) : std::nullopt);
    }
    return groups;
}

} // namespace

TEST(Regex, FindsWhatPerlSyntaxDescribes) {
    const std::vector<FindCase> cases = {
        {"look-ahead", R"(\w+(?=!))", 0, "hi there!", 3, {"there"}},
        {"negative look-ahead", "foo(?!bar)", 0, "foobar foobaz", 7, {"foo"}},
        {"look-behind", R"((?<=\$)\d+)", 0, "cost $42", 6, {"42"}},
        {"negative look-behind", "(?<!un)happy", 0, "unhappy happy", 8, {"happy"}},
        {"lazy quantifier", "<.+?>", 0, "<a><b>", 0, {"<a>"}},
        {"greedy quantifier", "<.+>", 0, "<a><b>", 0, {"<a><b>"}},
        {"back-reference", R"((\w)\1)", 0, "abccd", 2, {"cc", "c"}},
        {"conditional, group set", R"(^(\()?\d+(?(1)\))$)", 0, "(12)", 0, {"(12)", "("}},
        {"conditional, group unset", R"(^(\()?\d+(?(1)\))$)", 0, "12", 0, {"12", std::nullopt}},
        {"conditional, no match", R"(^(\()?\d+(?(1)\))$)", 0, "(12", std::nullopt, {}},
        {"unset group between set ones", "(a)|(b)", 0, "b", 0, {"b", std::nullopt, "b"}},
        {"empty but set group", "(a*)b", 0, "b", 0, {"b", ""}},
        {"Han script", R"(\p{Han}+)", 0, "abc漢字かな", 3, {"漢字"}},
        {"Unicode word characters", R"(\w+)", 0, "「日本語テキスト」", 3, {"日本語テキスト"}},
        {"Unicode word boundary", R"(\bcafé\b)", 0, "un café noir", 3, {"café"}},
        {"Unicode digits", R"(\d+)", 0, "x٣٤", 1, {"٣٤"}},
        {"caseless Cyrillic", "привет", Regex::CASELESS, "ПРИВЕТ!", 0, {"ПРИВЕТ"}},
        {"case matters by default", "привет", 0, "ПРИВЕТ!", std::nullopt, {}},
        {"multiline anchors", "^b$", Regex::MULTILINE, "a\nb\nc", 2, {"b"}},
        {"single-line anchors", "^b$", 0, "a\nb\nc", std::nullopt, {}},
        {"dot matches newline", "a.b", Regex::DOTALL, "a\nb", 0, {"a\nb"}},
        {"dot stops at newline", "a.b", 0, "a\nb", std::nullopt, {}},
        {"extended", R"(\d+  # the digits)", Regex::EXTENDED, "ab12", 2, {"12"}},
        {"dot is a character", "^.$", 0, "語", 0, {"語"}},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Regex regex(c.pattern, c.options);
        EXPECT_EQ(regex.search(c.subject), c.start.has_value());
        const std::optional<RegexMatch> match = regex.find(c.subject);
        ASSERT_EQ(match.has_value(), c.start.has_value());
        if (match) {
            EXPECT_EQ(match->start(), *c.start);
            EXPECT_EQ(groups_of(*match), c.groups);
        }
    }
}

TEST(Regex, NamedGroupsAndStartOffset) {
    const Regex regex(R"((?<year>\d{4})-(?<month>\d\d)(?:-(?<day>\d\d))?)");
    const std::string text = "2023-01 and 2024-12-15";

    const auto first = regex.find(text);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->group("year"), "2023");
    EXPECT_EQ(first->group("day"), std::nullopt);
    EXPECT_EQ(first->span("month"), RegexSpan(5, 7));

    const auto second = regex.find(text, first->end());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->group("day"), "15");
    EXPECT_EQ(second->span(0), RegexSpan(12, 22));

    EXPECT_THROW((void)second->group("hour"), std::out_of_range);
    EXPECT_THROW((void)second->group(4), std::out_of_range);
    EXPECT_FALSE(regex.find(text, text.size()));

    // Look-behind sees the text before the start offset.
    const auto after_dollar = Regex(R"((?<=\$)\d)").find("$1 $2", 1);
    ASSERT_TRUE(after_dollar);
    EXPECT_EQ(after_dollar->start(), 1u);
}

TEST(Regex, FindAllFollowsFinditer) {
    struct Case {
        const char* pattern;
        const char* subject;
        std::vector<RegexSpan> spans;
    };
    const std::vector<Case> cases = {
        {"x*", "abxd", {{0, 0}, {1, 1}, {2, 3}, {3, 3}, {4, 4}}},
        {"", "日本", {{0, 0}, {3, 3}, {6, 6}}},
        {R"(\b)", "ab 語", {{0, 0}, {2, 2}, {3, 3}, {6, 6}}},
        {R"(\d+)", "a1b22c333", {{1, 2}, {3, 5}, {6, 9}}},
        {"a|", "aba", {{0, 1}, {1, 1}, {2, 3}, {3, 3}}},
        {"z", "abc", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " on " + c.subject);
        const Regex regex(c.pattern);
        std::vector<RegexSpan> spans;
        for (const RegexMatch& match : regex.find_all(c.subject)) {
            spans.emplace_back(match.start(), match.end());
        }
        EXPECT_EQ(spans, c.spans);

        std::vector<RegexSpan> visited;
        regex.for_each_span(c.subject,
                            [&](std::size_t b, std::size_t e) { visited.emplace_back(b, e); });
        EXPECT_EQ(visited, c.spans);
    }
}

TEST(Regex, ReplaceUnderstandsPythonTemplates) {
    struct Case {
        const char* pattern;
        const char* replacement;
        const char* subject;
        std::size_t count;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {R"((\w+) (\w+))", R"(\2 \1)", "hello world", 0, "world hello"},
        {R"((?<user>\w+)@(?<host>\w+))", R"(\g<host>:\g<user>)", "me@site", 0, "site:me"},
        {R"((?P<user>\w+)@)", R"(\g<user>\g<1>)", "me@", 0, "meme"},
        {R"(\d+)", R"([\g<0>])", "a1b22", 0, "a[1]b[22]"},
        {"(a)", R"(\g<1>0)", "a", 0, "a0"},
        {"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)", R"(\10\1)", "abcdefghij", 0, "ja"},
        {",", R"(\n\t\\\r)", "a,b", 0, "a\n\t\\\rb"},
        {"a", R"(\&\.)", "a", 0, R"(\&\.)"},
        {"(a)|(b)", R"([\1\2])", "ab", 0, "[a][b]"},
        {"o", "0", "foo boo", 2, "f00 boo"},
        {"o", "0", "foo boo", 0, "f00 b00"},
        {"x*", "-", "abxd", 0, "-a-b--d-"},
        {"", "|", "日本", 0, "|日|本|"},
        {"語", "", "日本語", 0, "日本"},
        {"z", "y", "abc", 0, "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " -> " + c.replacement);
        EXPECT_EQ(Regex(c.pattern).replace(c.subject, c.replacement, c.count), c.expected);
    }
}

TEST(Regex, BadPatternsAndTemplatesNameTheProblem) {
    struct Case {
        const char* pattern;
        const char* replacement; // nullptr: the pattern itself is bad
        const char* message;
    };
    const std::vector<Case> cases = {
        {"a)b", nullptr, "at offset 1"},
        {"(abc", nullptr, "at offset 4"},
        {"a{2,1}", nullptr, "a{2,1}"},
        {R"(\p{NoSuchScript})", nullptr, "NoSuchScript"},
        {"(?<n>a)(?<n>b)", nullptr, "(?<n>a)(?<n>b)"},
        {"\xff", nullptr, "UTF-8"},
        {"(a)", R"(\2)", "invalid group reference 2 at offset 0"},
        {"(a)", R"(x\g<3>)", "invalid group reference 3 at offset 1"},
        {"(?<n>a)", R"(\g<m>)", "unknown group name \"m\""},
        {"(a)", R"(\g<>)", "missing group name"},
        {"(a)", R"(\g<1)", "missing group name"},
        {"(a)", R"(\q)", "bad escape \\q"},
        {"(a)", R"(\0)", "bad escape \\0"},
        {"(a)", "x\\", "end of template"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replacement ? c.replacement : c.pattern);
        try {
            if (c.replacement) {
                (void)Regex(c.pattern).replace("a", c.replacement);
            } else {
                (void)Regex(c.pattern);
            }
            ADD_FAILURE() << "no RegexError";
        } catch (const RegexError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
            EXPECT_NE(message.find(c.pattern), std::string::npos) << message;
        }
    }
}

TEST(Regex, TemplateIsCheckedEvenWithoutMatches) {
    EXPECT_THROW((void)Regex("(a)").replace("zzz", R"(\5)"), RegexError);
}

TEST(Regex, InvalidUtf8SubjectsThrowInsteadOfMatching) {
    const Regex regex("b");
    const std::string bad = "ab\xe3\x81 b";
    EXPECT_THROW((void)regex.search(bad), RegexError);
    EXPECT_THROW((void)regex.find(bad), RegexError);
    EXPECT_THROW((void)regex.find_all(bad), RegexError);
    EXPECT_THROW((void)regex.replace(bad, "c"), RegexError);
    try {
        (void)regex.search(bad);
    } catch (const RegexError& error) {
        EXPECT_NE(std::string(error.what()).find("not valid UTF-8 (byte offset 2)"),
                  std::string::npos)
            << error.what();
    }
    for (const char* invalid :
         {"\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\x80", "\xf0\x9f"}) {
        EXPECT_THROW((void)regex.search(invalid), RegexError) << invalid;
    }
    EXPECT_TRUE(regex.search("\xf0\x9f\x98\x80 b")) << "a valid 4-byte sequence passes";

    // A start offset inside a character or past the end is refused, not handed to PCRE2.
    EXPECT_THROW((void)regex.find("語b", 1), RegexError);
    EXPECT_THROW((void)regex.find("ab", 3), RegexError);
}

TEST(Regex, CopiesMatchConcurrently) {
    // Different group counts make the threads' match data sizes differ.
    const Regex wide(R"((\p{L})(\p{L})(\p{L})(\p{L})(\p{L})(\p{L})(\p{L})(\p{L})(\p{L})(\p{L}))");
    const Regex narrow(R"(\d+)");
    const std::string text = "abcdefghij 123 日本語のテキストです 45 klmnopqrst 6";
    const auto expected_wide = wide.replace(text, R"(\10\9\8\7\6\5\4\3\2\1)");
    const auto expected_narrow = narrow.find_all(text).size();

    std::vector<int> failures(4, 0);
    {
        std::vector<std::jthread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&, t, wide_copy = wide, narrow_copy = narrow] {
                for (int i = 0; i < 500; ++i) {
                    failures[t] +=
                        wide_copy.replace(text, R"(\10\9\8\7\6\5\4\3\2\1)") != expected_wide;
                    failures[t] += narrow_copy.find_all(text).size() != expected_narrow;
                }
            });
        }
    }
    EXPECT_EQ(expected_wide, "jihgfedcba 123 すでトスキテの語本日 45 tsrqponmlk 6");
    EXPECT_EQ(expected_narrow, 3u);
    EXPECT_EQ(failures, std::vector<int>(4, 0));
}
