#pragma once

#include "ModuleFolders/FileOutputer/FileOutputer.h"
#include "ModuleFolders/FileReader/FileReader.h"
#include "ModuleFolders/Formats/BuiltinFormats.h"

#include "Base/TextFile.h"

#include "ConsoleCapture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace lirane::test {

// A folder read with the built-in readers and written back with the built-in writers, the way
// a task does it, with the items translated in between as a test says.
struct FormatRoundTrip : ::testing::Test {
    TempDir dir;
    ConsoleCapture console;
    FileReader reader{builtin_readers()};
    FileOutputer outputer{builtin_writers()};

    std::filesystem::path in(const std::string& name) const { return dir / "in" / name; }
    std::filesystem::path out(const std::string& name) const { return dir / "out" / name; }

    CacheProjectPtr read(const std::string& project_type) {
        return reader.read_files(project_type, dir / "in", "");
    }

    void write(const CacheProject& project) {
        outputer.output_translated_content(project, dir / "out", dir / "in", OutputSettings{});
    }

    // Marks the items whose source text is a key of the map as translated to its value.
    static void translate(const CacheProject& project,
                          const std::map<std::string, std::string>& translations) {
        for (const auto& file : project.files()) {
            for (const auto& item : file->items()) {
                if (const auto found = translations.find(item->source_text());
                    found != translations.end()) {
                    item->set_translated_text(found->second);
                    item->set_translation_status(TranslationStatus::TRANSLATED);
                }
            }
        }
    }

    static std::vector<CacheItemPtr> items_of(const CacheProject& project) {
        std::vector<CacheItemPtr> items;
        for (const auto& file : project.files()) {
            for (const auto& item : file->items()) {
                items.push_back(item);
            }
        }
        return items;
    }
};

} // namespace lirane::test
