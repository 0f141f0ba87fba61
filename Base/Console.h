#pragma once

#include <atomic>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>

namespace lirane {

// The console beside the program: whole lines, never interleaved between threads, with a
// small colour markup: "[red]text[/]", "[bold green]...[/bold green]". Only known style
// words form a tag, so texts such as "[player_name]" or "[1]" print as they are; "\[" prints
// a literal bracket where one would otherwise be read as a tag.
class Console {
public:
    static Console& instance();

    // Where lines go (standard output by default) and whether colours are rendered as ANSI
    // sequences (by default only when standard output is a terminal).
    void set_output(std::ostream* out, bool colour);
    // Where log lines go, when not with the other lines: lirane-cli keeps its standard output
    // for results and help, and logs to standard error. Null: with the other lines.
    void set_log_output(std::ostream* out, bool colour);

    // Writes one line: the markup rendered, followed by a line break.
    void print(std::string_view markup);
    // Writes one log line the same way, to the log output.
    void log(std::string_view markup);
    // Writes text as it is, markup included.
    void print_plain(std::string_view text);
    // Whether colours are rendered, for text that is finished before it is printed.
    bool colour() const { return colour_.load(); }

    // Renders markup to ANSI sequences (colour) or to plain text (no colour).
    static std::string render(std::string_view markup, bool colour);
    // Makes a text safe to embed in markup: its brackets print literally.
    static std::string escape(std::string_view text);

private:
    Console();

    std::mutex mutex_;
    std::ostream* out_;
    std::atomic<bool> colour_;
    std::ostream* log_out_ = nullptr;
    bool log_colour_ = false;
};

} // namespace lirane
