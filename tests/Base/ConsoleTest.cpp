/*
 * Checks how console markup turns into plain or coloured text, and how the log and toast calls of
 * Base print through it. The console and the debug switch are shared by the whole process, so
 * tests that change them put them back before they end.
 */
#include "Base/Console.h"
#include "Base/Base.h"

#include "ConsoleCapture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace lirane;

TEST(Console, RendersKnownStylesAndLeavesOtherBracketsAlone) {
    struct Case {
        const char* markup;
        const char* plain;
        const char* coloured;
    };
    // The reset code clears every style at once, so closing bold inside red must send red again
    // before the c. A style left open is reset at the end of the text, and brackets that name no
    // known style are printed as they stand.
    const Case cases[] = {
        {"[green]INFO[/] done", "INFO done", "\x1b[32mINFO\x1b[0m done"},
        {"[bold red]x[/bold red]y", "xy", "\x1b[1;31mx\x1b[0my"},
        {"[red]a[bold]b[/]c[/]", "abc", "\x1b[31ma\x1b[1mb\x1b[0m\x1b[31mc\x1b[0m"},
        {"[player_name] got \\C[2]gold\\C[0] [1]", "[player_name] got \\C[2]gold\\C[0] [1]",
         "[player_name] got \\C[2]gold\\C[0] [1]"},
        {"\\[red] is literal", "[red] is literal", "[red] is literal"},
        {"unclosed [red]tag", "unclosed tag", "unclosed \x1b[31mtag\x1b[0m"},
        {"stray [/] close and [", "stray  close and [", "stray \x1b[0m close and ["},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Console::render(c.markup, false), c.plain) << c.markup;
        EXPECT_EQ(Console::render(c.markup, true), c.coloured) << c.markup;
    }
}

TEST(Console, EscapedTextPrintsAsItIs) {
    // The second text already has a backslash before its bracket, which must come through as well
    // and not be taken for an escape.
    for (const std::string text : {"[red]x[/]", "a\\[b", "[[bold]]", "plain"}) {
        EXPECT_EQ(Console::render(Console::escape(text), false), text);
        EXPECT_EQ(Console::render(Console::escape(text), true), text);
    }
}

TEST(BaseLog, LinesCarryTheirTagAndOnlyTheTagIsColoured) {
    std::ostringstream out;
    Console::instance().set_output(&out, true);
    Base::info("hello [cyan]world[/]");
    Base::warning("careful");
    // The exception's message is trimmed and printed on a line of its own.
    Base::error("broken", std::make_exception_ptr(std::runtime_error("  disk full \n")));
    // Detaches the console from the local stream before that stream goes away.
    Console::instance().set_output(nullptr, false);
    EXPECT_EQ(out.str(), "[\x1b[32mINFO\x1b[0m] hello \x1b[36mworld\x1b[0m\n"
                         "[\x1b[31mWARNING\x1b[0m] careful\n"
                         "[\x1b[31mERROR\x1b[0m] broken\n"
                         "disk full\n");
}

TEST(BaseLog, DebugLinesFollowTheCachedDebugSwitch) {
    test::TempDir dir;
    // The switch is a file named debug.txt in the current directory, which belongs to the whole
    // process and so has to be restored.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    test::ConsoleCapture console;

    // An earlier test may have left an answer in the cache.
    Base::reset_debug();
    Base::debug("hidden");
    std::ofstream("debug.txt") << "";
    Base::debug("still hidden: the answer is cached");
    EXPECT_FALSE(Base::is_debug());
    Base::reset_debug();
    Base::debug("shown", std::make_exception_ptr(std::runtime_error("why")));
    EXPECT_TRUE(Base::is_debug());

    // Go back first and reset afterwards, so that the next lookup is made in the original
    // directory.
    std::filesystem::current_path(previous);
    Base::reset_debug();
    EXPECT_EQ(console.text(), "[DEBUG] shown\nwhy\n");
}

TEST(BaseToast, HeadlessToastsBecomeLogLines) {
    test::ConsoleCapture console;
    Base::info_toast("Saved", "3 files");
    // With an empty body the colon is left out too.
    Base::warning_toast("Careful", "");
    EXPECT_EQ(console.text(), "[INFO] Saved: 3 files\n[WARNING] Careful\n");
}
