#pragma once

#include "Base/Regex.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace lirane::test {

// What a command printed (standard output and error), or nullopt when it could not be run.
inline std::optional<std::string> command_output(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen((command + " 2>&1").c_str(), "r"), ::pclose);
    if (!pipe) {
        return std::nullopt;
    }
    std::string output;
    char buffer[4096];
    while (const auto count = std::fread(buffer, 1, sizeof buffer, pipe.get())) {
        output.append(buffer, count);
    }
    return output;
}

inline std::string shell_quoted(const std::filesystem::path& path) {
    std::string quoted = "'";
    for (const char c : path.string()) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

inline const char* EPUBCHECK_JAR = "/usr/share/java/epubcheck.jar";

inline bool has_epubcheck() {
    return std::filesystem::exists(EPUBCHECK_JAR) &&
           command_output("java -version").value_or("").find("version") != std::string::npos;
}

// The errors epubcheck finds in a book, each as its code, the entry and the message, without
// the book's own path and without line and column (which move when a block's text changes).
inline std::set<std::string> epubcheck_errors(const std::filesystem::path& book) {
    const auto output =
        command_output(std::string("java -jar ") + EPUBCHECK_JAR + " " + shell_quoted(book));
    std::set<std::string> errors;
    std::size_t start = 0;
    const std::string text = output.value_or("");
    const std::string prefix = book.string();
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.starts_with("ERROR") && !line.starts_with("FATAL")) {
            continue;
        }
        if (const auto at = line.find(prefix); at != std::string::npos) {
            line.erase(at, prefix.size());
        }
        // "entry(12,3): message" -> "entry: message"
        static const Regex position(R"(\(-?\d+,-?\d+\))");
        line = position.replace(line, "");
        errors.insert(line);
    }
    return errors;
}

// Debian's own Python, where python3-docx is installed, whatever python3 the PATH finds first.
inline bool has_python_docx() {
    return command_output("/usr/bin/python3 -c 'import docx; print(\"docx-ok\")'")
               .value_or("")
               .find("docx-ok") != std::string::npos;
}

// The paragraphs python-docx sees in a document, then the text of every table cell, one per
// line; or the Python error when it cannot open the document.
inline std::string python_docx_texts(const std::filesystem::path& document) {
    const std::string script = "import sys, docx\n"
                               "d = docx.Document(sys.argv[1])\n"
                               "for p in d.paragraphs: print(p.text)\n"
                               "for t in d.tables:\n"
                               "    for r in t.rows:\n"
                               "        for c in r.cells: print(c.text)\n";
    return command_output("/usr/bin/python3 -c " + shell_quoted(script) + " " +
                          shell_quoted(document))
        .value_or("");
}

} // namespace lirane::test
