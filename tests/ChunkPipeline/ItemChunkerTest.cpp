// Cutting a project's items into the chunks of a task's round.
#include "ModuleFolders/ChunkPipeline/ItemChunker.h"

#include "ProjectFixtures.h"

#include <gtest/gtest.h>

using namespace lirane;
using namespace lirane::test;

namespace {

// "a" followed by " a" repeated: one token each in cl100k_base.
std::string text_of_tokens(int tokens) {
    // The first token is written before the loop, so a count below 1 still gives one token.
    std::string text = "a";
    for (int i = 1; i < tokens; ++i) {
        text += " a";
    }
    return text;
}

std::vector<std::size_t> sizes(const ItemChunks& chunks) {
    std::vector<std::size_t> result;
    for (const auto& chunk : chunks.chunks) {
        result.push_back(chunk.size());
    }
    return result;
}

ItemChunks chunks_of(const CacheProjectPtr& project, ChunkLimit limit, std::size_t count,
                     int previous, TaskType mode) {
    return make_item_chunks(*project, limit, count, previous, mode);
}

} // namespace

// With 12 and 13 lines and a limit of 10, each file is cut on its own into 10 and 2, then 10 and
// 3. Cutting the 25 lines as one run would give 10, 10 and 5. The storage paths run parallel to
// the chunks, one entry per chunk.
TEST(ItemChunker, LineChunksNeverMixFilesAndCarryTheirPaths) {
    auto project = project_with({file_with("one.txt", numbered(25))});
    EXPECT_EQ(sizes(chunks_of(project, ChunkLimit::LINES, 10, 0, TaskType::TRANSLATION)),
              (std::vector<std::size_t>{10, 10, 5}));

    project =
        project_with({file_with("a.txt", numbered(12)), file_with("b.txt", numbered(13), 100)});
    const auto chunks = chunks_of(project, ChunkLimit::LINES, 10, 0, TaskType::TRANSLATION);
    EXPECT_EQ(sizes(chunks), (std::vector<std::size_t>{10, 2, 10, 3}));
    EXPECT_EQ(chunks.storage_paths, (std::vector<std::string>{"a.txt", "a.txt", "b.txt", "b.txt"}));
}

// The limit is inclusive: 512 + 512 = 1024 still fits in one chunk. The item of 3000 tokens
// exceeds the limit and gets a chunk to itself, and the short "tail" starts a new one instead of
// joining it.
TEST(ItemChunker, TokenChunksFillUpToTheLimitAndOversizedItemsStandAlone) {
    const auto half = text_of_tokens(512);
    const auto huge = text_of_tokens(3000);
    auto project = project_with({file_with("a.txt", {half, half, huge, "tail"})});
    // The expected sizes rest on these exact counts, so a change in tokenizing stops the test here
    // instead of showing up as a puzzling chunk size.
    ASSERT_EQ(project->files()[0]->items()[0]->token_count(), 512u);
    ASSERT_EQ(project->files()[0]->items()[2]->token_count(), 3000u);
    EXPECT_EQ(sizes(chunks_of(project, ChunkLimit::TOKENS, 1024, 0, TaskType::TRANSLATION)),
              (std::vector<std::size_t>{2, 1, 1}));
}

TEST(ItemChunker, PreviousContextComesFromTheSelectedItemsBeforeTheChunk) {
    auto project = project_with({file_with("a.txt", numbered(12))});
    const auto items = project->files()[0]->items();
    items[1]->set_translation_status(TranslationStatus::TRANSLATED); // skipped, never context

    const auto chunks = chunks_of(project, ChunkLimit::LINES, 5, 3, TaskType::TRANSLATION);
    ASSERT_EQ(sizes(chunks), (std::vector<std::size_t>{5, 5, 1}));
    const auto texts = [](const std::vector<CacheItemPtr>& items) {
        std::vector<std::string> texts;
        for (const auto& item : items) {
            // Shows an empty pointer as a readable word, so that a missing item fails the
            // comparison instead of crashing the test.
            texts.push_back(item ? item->source_text() : "(none)");
        }
        return texts;
    };
    // Nothing precedes the first chunk, so its context is empty even though three items were asked
    // for.
    EXPECT_TRUE(chunks.previous_items[0].empty());
    EXPECT_EQ(texts(chunks.previous_items[1]),
              (std::vector<std::string>{"line 3", "line 4", "line 5"}));
    // The context of the last chunk comes from the chunk before it, which keeps its items.
    EXPECT_EQ(texts(chunks.previous_items[2]),
              (std::vector<std::string>{"line 8", "line 9", "line 10"}));
    EXPECT_EQ(texts(chunks.chunks[1]),
              (std::vector<std::string>{"line 6", "line 7", "line 8", "line 9", "line 10"}));
    // Asking for zero previous items gives an empty context even where earlier items exist.
    EXPECT_TRUE(chunks_of(project, ChunkLimit::LINES, 5, 0, TaskType::TRANSLATION)
                    .previous_items[1]
                    .empty());
}

// Of the four items, only the TRANSLATED one is taken; POLISHED, EXCLUDED and the untouched last
// item are all left out.
TEST(ItemChunker, PolishModeTakesOnlyTranslatedItems) {
    auto project = project_with({file_with("a.txt", numbered(4))});
    const auto items = project->files()[0]->items();
    items[0]->set_translation_status(TranslationStatus::TRANSLATED);
    items[1]->set_translation_status(TranslationStatus::POLISHED);
    items[2]->set_translation_status(TranslationStatus::EXCLUDED);
    const auto chunks = chunks_of(project, ChunkLimit::LINES, 10, 0, TaskType::POLISH);
    ASSERT_EQ(sizes(chunks), (std::vector<std::size_t>{1}));
    // Compares pointers: the chunk must hold the project's own item, so that results written to it
    // reach the project.
    EXPECT_EQ(chunks.chunks[0][0], items[0]);
}
