#pragma once

#include "Base/Json.h"
#include "ModuleFolders/PromptBuilder/PromptParts.h"
#include "ModuleFolders/TextProcessor/TextProcessor.h"

#include <string>
#include <vector>

namespace lirane {

// One chunk's texts, keyed "0", "1", ... in chunk order.
struct ChunkInput {
    Json sources = Json::object();
    // The translations to polish; empty for a translation.
    Json translations = Json::object();
    std::vector<std::string> previous; // source texts of the context lines before the chunk
    std::string source_language;       // the language the chunk's file is in
};

// A chunk made ready for the request.
struct PreparedChunk {
    // The texts the answer's numbered lines stand for, after the text processor.
    Json texts = Json::object();
    // What the text processor held back, for the restoration.
    TextRestoreRecords records;
    PromptParts prompt;
};

// What came of an answer: the numbered lines without their numbers, whether they passed the
// checks, and the texts as they go into the project (restored by the text processor).
struct CheckedAnswer {
    bool passed = false;
    std::string error;
    Json lines = Json::object();
    Json restored = Json::object();
};

// What differs between the kinds of chunk work (translation, polishing, glossary terms): how
// the texts are prepared and prompted, and how an answer is read and checked. One recipe
// serves every chunk of a task or job, from any thread, so it holds no state of a chunk.
class ChunkRecipe {
public:
    virtual ~ChunkRecipe() = default;
    virtual PreparedChunk prepare(const ChunkInput& input) const = 0;
    virtual CheckedAnswer check(const ChunkInput& input, const PreparedChunk& chunk,
                                const std::string& answer) const = 0;
};

} // namespace lirane
