// The one parser of every lirane-cli command: options with values, flags, the positional
// argument, --config for every command, and the usage line made from the same declaration.
#include "cli/CommandLine.h"

#include <gtest/gtest.h>

using namespace lirane::cli;

namespace {

// The third member makes the option required, and a named positional is required too; leaving out
// either is an error in the cases below.
const CommandSyntax ASK{.options = {{"--platform", "TAG", true}}, .positional = "TEXT"};
// An empty value name makes --continue a flag that takes no value. With no positional named, a
// bare word is refused.
const CommandSyntax TASK{.options = {{"--input", "PATH"}, {"--continue", ""}}};

} // namespace

TEST(CommandLineTest, ReadsValuesFlagsThePositionalArgumentAndConfig) {
    // --config is accepted although the syntax does not declare it.
    const auto ask = CommandOptions::parse(ASK, {"Hello", "--platform", "mock", "--config", "a"});
    EXPECT_EQ(ask.positional(), "Hello");
    EXPECT_EQ(ask.value("--platform"), "mock");
    EXPECT_EQ(ask.value("--config"), "a");

    // Repeating a flag is harmless, but giving an option with a value twice is refused, since the
    // two values could differ.
    const auto task = CommandOptions::parse(TASK, {"--continue", "--input", "in", "--continue"});
    EXPECT_TRUE(task.flag("--continue")) << "a repeated flag is still the flag";
    EXPECT_EQ(task.value("--input"), "in");
    EXPECT_EQ(task.value("--config"), std::nullopt);
    EXPECT_FALSE(CommandOptions::parse(TASK, {}).flag("--continue"));
}

TEST(CommandLineTest, RefusesWhatTheCommandDoesNotTakeWithAMessageSayingWhat) {
    struct Case {
        const CommandSyntax* syntax;
        std::vector<std::string> arguments;
        const char* message;
    };
    // In the last case "Hello" fills the only positional place, so the error names the second
    // word, "again".
    const Case cases[] = {
        {&TASK, {"--output", "x"}, "unknown option --output"},
        {&TASK, {"--input"}, "option --input needs a value (PATH)"},
        {&TASK, {"--input", "a", "--input", "b"}, "option --input given twice"},
        {&TASK, {"stray"}, "unexpected argument 'stray'"},
        {&ASK, {"--platform", "mock"}, "TEXT is missing"},
        {&ASK, {"Hello"}, "option --platform TAG is missing"},
        {&ASK, {"Hello", "again", "--platform", "mock"}, "unexpected argument 'again'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            CommandOptions::parse(*c.syntax, c.arguments);
            ADD_FAILURE() << "accepted";
        } catch (const UsageError& e) {
            // The whole message must match, not just a part of it.
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(CommandLineTest, TheUsageLineComesFromTheDeclaration) {
    // The positional comes first, then --config, then the options in declared order; brackets mark
    // what may be left out, so the required --platform has none.
    EXPECT_EQ(usage_line("ask", ASK), "ask TEXT [--config FILE] --platform TAG");
    EXPECT_EQ(usage_line("translate", TASK),
              "translate [--config FILE] [--input PATH] [--continue]");
}
