/*
 * Turns lines with a small style markup into ANSI sequences or plain text and writes them under
 * one mutex, so lines from several threads stay whole. Both print and log pass their text through
 * render with the colour flag of the stream they write to, while print_plain skips that step for
 * finished text. Render keeps a stack of open styles, because the ANSI reset drops every style at
 * once and the outer ones have to be set again.
 */
#include "Base/Console.h"

#include <iostream>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace lirane {

namespace {

// ANSI parameters of one style word; empty when the word is no style.
std::string_view style_code(std::string_view word) {
    struct Style {
        std::string_view word, code;
    };
    static constexpr Style styles[] = {
        {"bold", "1"},           {"dim", "2"},           {"italic", "3"},
        {"underline", "4"},      {"black", "30"},        {"red", "31"},
        {"green", "32"},         {"yellow", "33"},       {"blue", "34"},
        {"magenta", "35"},       {"cyan", "36"},         {"white", "37"},
        {"bright_black", "90"},  {"bright_red", "91"},   {"bright_green", "92"},
        {"bright_yellow", "93"}, {"bright_blue", "94"},  {"bright_magenta", "95"},
        {"bright_cyan", "96"},   {"bright_white", "97"},
    };
    for (const auto& style : styles) {
        if (style.word == word) {
            return style.code;
        }
    }
    return {};
}

// ANSI parameters of a tag body such as "bold red"; empty when any word is unknown.
std::string style_codes(std::string_view body) {
    std::string codes;
    std::size_t pos = 0;
    while (pos < body.size()) {
        const auto space = body.find(' ', pos);
        const auto word =
            body.substr(pos, space == std::string_view::npos ? body.npos : space - pos);
        pos = space == std::string_view::npos ? body.size() : space + 1;
        if (word.empty()) {
            continue;
        }
        const auto code = style_code(word);
        if (code.empty()) {
            // One unknown word rejects the whole body, so "[red alert]" prints as written instead
            // of turning red.
            return {};
        }
        // Several words share one sequence: "bold red" gives "1;31".
        if (!codes.empty()) {
            codes += ';';
        }
        codes += code;
    }
    return codes;
}

// The word after the slash must be a known style but is not compared with the open one: "[/red]"
// ends whichever style is innermost, and "[/home]" is ordinary text.
bool is_closing_tag(std::string_view body) {
    return body.starts_with('/') && (body.size() == 1 || !style_codes(body.substr(1)).empty());
}

} // namespace

Console& Console::instance() {
    static Console console;
    return console;
}

Console::Console() : out_(&std::cout), colour_(isatty(STDOUT_FILENO) != 0) {}

// The stream is not owned, so it must stay alive for as long as it is set here; null goes back to
// standard output.
void Console::set_output(std::ostream* out, bool colour) {
    std::lock_guard lock(mutex_);
    out_ = out ? out : &std::cout;
    colour_ = colour;
}

void Console::set_log_output(std::ostream* out, bool colour) {
    std::lock_guard lock(mutex_);
    log_out_ = out;
    log_colour_ = colour;
}

void Console::print(std::string_view markup) {
    std::lock_guard lock(mutex_);
    *out_ << render(markup, colour_) << '\n' << std::flush;
}

void Console::log(std::string_view markup) {
    std::lock_guard lock(mutex_);
    // Without a log stream the line takes the colour flag of out_ too, as log_colour_ describes
    // only log_out_.
    if (log_out_) {
        *log_out_ << render(markup, log_colour_) << '\n' << std::flush;
    } else {
        *out_ << render(markup, colour_) << '\n' << std::flush;
    }
}

void Console::print_plain(std::string_view text) {
    std::lock_guard lock(mutex_);
    *out_ << text << '\n' << std::flush;
}

std::string Console::render(std::string_view markup, bool colour) {
    std::string out;
    out.reserve(markup.size() + 16);
    std::vector<std::string> open; // ANSI parameters of the styles in effect, innermost last
    auto apply = [&] {
        // After "[bold][red]x[/]" this emits the reset and then "1" again, so the text that
        // follows is still bold.
        out += "\x1b[0m";
        for (const auto& codes : open) {
            out += "\x1b[" + codes + "m";
        }
    };
    std::size_t i = 0;
    while (i < markup.size()) {
        const char c = markup[i];
        if (c == '\\' && i + 1 < markup.size() && markup[i + 1] == '[') {
            out += '[';
            i += 2;
            continue;
        }
        if (c == '[') {
            const auto end = markup.find(']', i + 1);
            if (end != std::string_view::npos) {
                const auto body = markup.substr(i + 1, end - i - 1);
                if (is_closing_tag(body)) {
                    if (!open.empty()) {
                        open.pop_back();
                    }
                    if (colour) {
                        apply();
                    }
                    i = end + 1;
                    continue;
                }
                if (auto codes = style_codes(body); !codes.empty()) {
                    if (colour) {
                        out += "\x1b[" + codes + "m";
                    }
                    open.push_back(std::move(codes));
                    i = end + 1;
                    continue;
                }
            }
        }
        // A bracket that starts no tag is printed alone and scanning goes on right behind it, so
        // in "[x [red]" the inner "[red]" still counts.
        out += c;
        ++i;
    }
    // A style left open ends with its text and does not colour later lines.
    if (colour && !open.empty()) {
        out += "\x1b[0m";
    }
    return out;
}

std::string Console::escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Only the opening bracket needs the backslash, since render never looks at "]" without
        // one: "[red]" becomes "\[red]" and prints as "[red]".
        if (c == '[') {
            out += '\\';
        }
        out += c;
    }
    return out;
}

} // namespace lirane
