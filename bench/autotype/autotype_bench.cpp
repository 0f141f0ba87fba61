// Reads a generated folder of 2,000 files that mixes every registered format, once with the
// automatic type and once type by type with each format's own reader, and compares the
// rates: telling a file's format must cost little beside reading it.
#include "Base/Base.h"
#include "Base/Console.h"
#include "Base/HugePageHeap.h"
#include "Base/Json.h"
#include "Base/TextFile.h"
#include "ModuleFolders/FileReader/FileReader.h"
#include "ModuleFolders/Formats/BuiltinFormats.h"
#include "ModuleFolders/Xlsx/XlsxSheetWriter.h"
#include "ModuleFolders/Zip/ZipWriter.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>

using namespace lirane;
using Clock = std::chrono::steady_clock;

namespace {

// File number i takes format i modulo the number of formats, so the total is shared out almost
// evenly: with 17 formats, 2,000 files give the first 11 of them 118 files and the other six 117.
constexpr int FILES = 2'000;
// Sets the length of the prose, JSON, spreadsheet, EPUB and DOCX samples; the subtitle, lyrics,
// Renpy and Po samples are short fixed texts that ignore it.
constexpr int LINES_PER_FILE = 20;

// Picks one of four lines by remainder, so n = 6 gives index 2, the Chinese line. n must not be
// negative, because the remainder would then be negative too and index before the array; the
// callers pass sums of file and line numbers counted from 0.
const char* line_of(int n) {
    static const char* lines[] = {
        "Welcome back, traveller. The road ahead is long.", "勇者よ、よくぞ来た！この先は危険だ。",
        "城门已经关闭，请明天再来。", "The door is locked from the other side."};
    return lines[n % 4];
}

std::string prose_lines(int seed) {
    std::string text;
    for (int i = 0; i < LINES_PER_FILE; ++i) {
        // The seed only shifts the starting line: seed 1 begins with the Japanese line, and each
        // of the four lines still appears five times in the 20. The blank line after each one
        // keeps them separate paragraphs.
        text += line_of(seed + i);
        text += "\n\n";
    }
    return text;
}

// A JSON document whose values are built per line by `entry`.
std::string json_of(int seed, Json document,
                    const std::function<void(Json&, int, std::string)>& entry) {
    for (int i = 0; i < LINES_PER_FILE; ++i) {
        // The line number in front makes the 20 lines of a document distinct, although line_of
        // repeats after four. The Mtool sample relies on this, since it uses the line as an object
        // key and would otherwise end up with four entries instead of 20.
        entry(document, i, std::to_string(i) + " " + line_of(seed + i));
    }
    return dump_json(document);
}

// A Translator++ sheet. A workbook is a ZIP archive, so it is made in a scratch file.
std::string spreadsheet_of(int seed) {
    // The scratch name is the same for every call, so calls must follow one another; each removes
    // its file before it returns. It lies beside the folder that main fills, not inside it, so it
    // can't be counted as a sample.
    const auto scratch = std::filesystem::temp_directory_path() / "lirane-autotype-bench.xlsx";
    XlsxSheetWriter sheet(scratch);
    sheet.write_text(0, 0, "Original Text");
    for (int i = 0; i < LINES_PER_FILE; ++i) {
        // Row 0 holds the column heading, so line i goes to row i + 1 and the last of 20 lines
        // lands in row 20.
        sheet.write_text(static_cast<std::uint32_t>(i) + 1, 0,
                         std::to_string(i) + " " + line_of(seed + i));
    }
    // The sheet has to be saved before its bytes are read back from the scratch file, and the file
    // can be removed only after that.
    sheet.save();
    auto bytes = read_text_file(scratch);
    std::filesystem::remove(scratch);
    return bytes;
}

// The bytes of a ZIP archive with these entries, in order.
std::string archive_of(const std::vector<std::pair<std::string, std::string>>& entries) {
    const auto path = std::filesystem::temp_directory_path() / "lirane-autotype-sample.zip";
    ZipWriter writer(path);
    for (const auto& [name, data] : entries) {
        // The EPUB container format wants the mimetype entry first and uncompressed, so that its
        // text can be found at a fixed place near the start of the archive. The caller supplies
        // the order; this choice supplies the missing compression.
        writer.add(name, data,
                   name == "mimetype" ? ZipWriter::Compression::Store
                                      : ZipWriter::Compression::Deflate);
    }
    // A ZIP archive ends with its central directory, which can be written only when all entries
    // are known, so the file is complete and readable only after this call.
    writer.finish();
    std::string bytes = read_text_file(path);
    std::filesystem::remove(path);
    return bytes;
}

std::string epub_of(int seed) {
    std::string body;
    for (int i = 0; i < LINES_PER_FILE; ++i) {
        // The line goes into the markup unescaped, which works because none of the four lines
        // holds an ampersand or an angle bracket. A new line in line_of with one of these would
        // have to be escaped here and in docx_of.
        body += "<p>" + std::string(line_of(seed + i)) + "</p>\n";
    }
    // The entries lead to each other: the container names OPS/book.opf, and the manifest there
    // names c1.xhtml relative to its own folder, hence the entry OPS/c1.xhtml. Renaming one means
    // changing the reference to it as well.
    return archive_of(
        {{"mimetype", "application/epub+zip"},
         {"META-INF/container.xml",
          "<?xml version=\"1.0\"?><container version=\"1.0\" "
          "xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\"><rootfiles><rootfile "
          "full-path=\"OPS/book.opf\" media-type=\"application/oebps-package+xml\"/>"
          "</rootfiles></container>"},
         {"OPS/book.opf", "<?xml version=\"1.0\"?><package xmlns=\"http://www.idpf.org/2007/opf\" "
                          "version=\"3.0\"><manifest><item id=\"c1\" href=\"c1.xhtml\" "
                          "media-type=\"application/xhtml+xml\"/></manifest></package>"},
         {"OPS/c1.xhtml", "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body><h1>Chapter " +
                              std::to_string(seed) + "</h1>" + body + "</body></html>"}});
}

std::string docx_of(int seed) {
    std::string body;
    for (int i = 0; i < LINES_PER_FILE; ++i) {
        // Each line becomes a paragraph of its own with a single run and a single text element, so
        // no line is split across runs.
        body += "<w:p><w:r><w:t>" + std::string(line_of(seed + i)) + "</w:t></w:r></w:p>";
    }
    return archive_of(
        {{"word/document.xml",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document "
          "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" +
              body + "</w:body></w:document>"}});
}

// A file of each format, by project type. A new format adds its sample here; the bench
// refuses to run without one, so every registered format is measured.
const std::map<std::string, std::function<std::string(int)>>& samples() {
    // Built on the first call and kept for the rest of the program, so main can look up a sample
    // for every file without building the table again.
    static const std::map<std::string, std::function<std::string(int)>> table = {
        {"Txt", prose_lines},
        {"Epub", epub_of},
        {"Docx", docx_of},
        {"Srt",
         [](int seed) {
             return "1\n00:00:01,000 --> 00:00:02,500\nLine " + std::to_string(seed) +
                    "\n\n2\n00:00:03,000 --> 00:00:04,000\n<i>Second line</i>\n";
         }},
        {"Vtt",
         [](int seed) {
             return "WEBVTT\n\n00:01.000 --> 00:02.500 align:start\nLine " + std::to_string(seed) +
                    "\n";
         }},
        {"Lrc",
         [](int seed) {
             return "[ti:Song " + std::to_string(seed) +
                    "]\n[00:12.00]First line\n[00:15.30]Second\n";
         }},
        {"Ass",
         [](int seed) {
             return "[Script Info]\nScriptType: v4.00+\n\n[Events]\nFormat: Layer, Start, End, "
                    "Style, Name, MarginL, MarginR, MarginV, Effect, Text\nDialogue: "
                    "0,0:00:01.00,0:00:02.00,Default,,0,0,0,,{\\an8}Line " +
                    std::to_string(seed) + "\n";
         }},
        {"Ssa",
         [](int seed) {
             // Differs from the Ass sample in the script type without a plus sign and in the event
             // field Marked, which stands where Ass has Layer.
             return "[Script Info]\nScriptType: v4.00\n\n[V4 Styles]\nFormat: Name, Fontname, "
                    "Fontsize\nStyle: Default,Arial,20\n\n[Events]\nFormat: Marked, Start, End, "
                    "Style, Name, MarginL, MarginR, MarginV, Effect, Text\nDialogue: "
                    "Marked=0,0:00:01.00,0:00:02.00,Default,,0000,0000,0000,,Line " +
                    std::to_string(seed) + "\n";
         }},
        {"Md",
         [](int seed) {
             return "# Chapter " + std::to_string(seed) + "\n\n" + prose_lines(seed) +
                    "```\ncode()\n```\n";
         }},
        {"Tpp", spreadsheet_of},
        {"Trans",
         [](int seed) {
             return json_of(seed,
                            Json{{"project",
                                  {{"files",
                                    {{"data/Map001.json",
                                      {{"data", Json::array()},
                                       {"tags", Json::array()},
                                       {"context", Json::array()}}}}}}}},
                            [](Json& project, int i, std::string line) {
                                auto& category = project["project"]["files"]["data/Map001.json"];
                                // The three arrays are parallel: each line adds one entry to every
                                // one of them, so index i means the same line in data, tags and
                                // context.
                                category["data"].push_back({line});
                                category["tags"].push_back(nullptr);
                                category["context"].push_back(
                                    {"Map001/events/" + std::to_string(i) + "/message"});
                            });
         }},
        {"Mtool",
         [](int seed) {
             return json_of(seed, Json::object(),
                            [](Json& table, int, std::string line) { table[line] = line; });
         }},
        {"Renpy",
         [](int seed) {
             return "# game/script.rpy:" + std::to_string(seed) + "\ntranslate french start_" +
                    std::to_string(seed) + ":\n\n    # e \"Line " + std::to_string(seed) +
                    "\"\n    e \"Line " + std::to_string(seed) +
                    "\"\n\ntranslate french strings:\n\n    old \"Start\"\n    new \"\"\n";
         }},
        {"Vnt",
         [](int seed) {
             return json_of(seed, Json::array(), [](Json& list, int i, std::string line) {
                 list.push_back({{"name", "Speaker " + std::to_string(i % 3)}, {"message", line}});
             });
         }},
        {"I18next",
         [](int seed) {
             return json_of(seed, Json::object(), [](Json& resources, int i, std::string line) {
                 resources["section" + std::to_string(i % 4)]["key" + std::to_string(i)] = line;
             });
         }},
        {"Po",
         [](int seed) {
             // The entry with the empty msgid is the PO header that declares the character set.
             // After it come one entry with a context and one with plural forms, both still
             // untranslated.
             return "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n#: "
                    "src/main.c:" +
                    std::to_string(seed) + "\nmsgctxt \"menu\"\nmsgid \"Line " +
                    std::to_string(seed) +
                    "\"\nmsgstr \"\"\n\n#, c-format\nmsgid \"%d file\"\nmsgid_plural "
                    "\"%d files\"\nmsgstr[0] \"\"\nmsgstr[1] \"\"\n";
         }},
        {"Paratranz",
         [](int seed) {
             return json_of(seed, Json::array(), [](Json& list, int i, std::string line) {
                 list.push_back({{"key", "k" + std::to_string(i)},
                                 {"original", line},
                                 {"translation", ""},
                                 {"stage", 0},
                                 {"context", ""}});
             });
         }},
    };
    return table;
}

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

template <class Read>
double best_of_three(Read read) {
    // Starts far above any real run time, so the first run always replaces it. The minimum is kept
    // because disturbance from other processes and a cold file cache can only make a run slower.
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        const auto start = Clock::now();
        read();
        best = std::min(best, seconds_since(start));
    }
    return best;
}

} // namespace

int main(int /*argc*/, char** argv) {
    use_huge_page_heap(argv);
    // The console lines of a read cost the same either way; a terminal would only add noise.
    std::ostringstream console;
    Console::instance().set_output(&console, false);

    std::vector<std::pair<std::string, std::string>> kinds; // project type, extension
    for (const auto& format : builtin_formats()) {
        // AutoType is the choice under test and has no file layout of its own, so it gets no
        // sample and no share of the files.
        if (format.reader.project_type == "AutoType") {
            continue;
        }
        if (!samples().contains(format.reader.project_type)) {
            std::fprintf(stderr, "autotype_bench: no sample file for the format '%s'; add one\n",
                         format.reader.project_type.c_str());
            return 1;
        }
        kinds.emplace_back(format.reader.project_type, format.reader.recognition.extension);
    }

    const auto folder = std::filesystem::temp_directory_path() / "lirane-autotype-bench";
    // Files left by an interrupted run would be read along with the new ones and distort both the
    // counts and the times.
    std::filesystem::remove_all(folder);
    for (int i = 0; i < FILES; ++i) {
        // Formats take turns, and the file number also picks one of 20 subfolders: file 37 goes to
        // part17 under its type's folder. The number in the name keeps every path unique.
        const auto& [type, extension] = kinds[static_cast<std::size_t>(i) % kinds.size()];
        // One folder per type, so that each type's own reader can be given only its files
        // (the JSON formats share an extension).
        const auto path = folder / type / ("part" + std::to_string(i % 20)) /
                          ("file" + std::to_string(i) + "." + extension);
        std::filesystem::create_directories(path.parent_path());
        // The lookup can't fail, as each type in kinds was checked against the table above. The
        // file number serves as the seed, so neighbouring files of a type differ.
        write_file_atomically(path, samples().at(type)(i));
    }

    const FileReader reader(builtin_readers());
    std::size_t automatic_files = 0;
    // Reads the whole tree at once, so the reader has to work out the type of every file itself.
    // Each run overwrites the count, which leaves that of the last one.
    const double automatic = best_of_three(
        [&] { automatic_files = reader.read_files("AutoType", folder, "")->file_count(); });
    std::size_t explicit_files = 0;
    const double by_type = best_of_three([&] {
        // The lambda runs three times and adds up over the types, so without this reset the count
        // would come out three times too high.
        explicit_files = 0;
        for (const auto& [type, extension] : kinds) {
            explicit_files += reader.read_files(type, folder / type, "")->file_count();
        }
    });
    std::filesystem::remove_all(folder);
    // Ends the redirection while the string stream still exists, since the console was given only
    // its address.
    Console::instance().set_output(nullptr, false);
    // The two times can be compared only if both ways read the same number of files; a file that
    // the automatic type skipped would make it look faster.
    if (automatic_files != explicit_files) {
        std::fprintf(stderr,
                     "autotype_bench: the automatic read found %zu files, the typed reads %zu\n",
                     automatic_files, explicit_files);
        return 1;
    }
    std::printf("formats: %zu, files: %zu\n", kinds.size(), automatic_files);
    std::printf("automatic type: %.3f s, %.0f files/s\n", automatic, automatic_files / automatic);
    std::printf("each file's own type: %.3f s, %.0f files/s\n", by_type, explicit_files / by_type);
    // With equal file counts the rate ratio reduces to the inverse ratio of the times: 0.9 s by
    // type against 1.0 s automatic gives 0.90, just on the target.
    std::printf("ratio automatic / explicit rate: %.2f (target >= 0.90)\n", by_type / automatic);
    return 0;
}
