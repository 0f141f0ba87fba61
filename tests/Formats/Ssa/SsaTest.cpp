/*
 * Takes one SubStation Alpha v4 script through automatic recognition, reading, translation and
 * writing, and compares the whole output. The point is that the result keeps the v4 layout in all
 * parts outside the dialogue text.
 */
#include "FormatRoundTrip.h"

using namespace lirane;

namespace {

// The first dialogue line opens with an {\i1} override, the second has an \N line break, and a
// Comment event stands between them. The events have the v4 "Marked" field in first place.
const std::string SCRIPT = "[Script Info]\n"
                           "ScriptType: v4.00\n"
                           "\n"
                           "[V4 Styles]\n"
                           "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, "
                           "TertiaryColour, BackColour, Bold, Italic, BorderStyle, Outline, "
                           "Shadow, Alignment, MarginL, MarginR, MarginV, AlphaLevel, Encoding\n"
                           "Style: Default,Arial,20,16777215,65535,65535,-2147483640,-1,0,1,2,2,"
                           "2,10,10,10,0,0\n"
                           "\n"
                           "[Events]\n"
                           "Format: Marked, Start, End, Style, Name, MarginL, MarginR, MarginV, "
                           "Effect, Text\n"
                           "Dialogue: Marked=0,0:00:01.00,0:00:03.50,Default,,0000,0000,0000,,"
                           "{\\i1}Where is the harbour?\n"
                           "Comment: Marked=0,0:00:03.50,0:00:04.00,Default,,0000,0000,0000,,note\n"
                           "Dialogue: Marked=1,0:00:04.00,0:00:06.00,Default,Ann,0000,0000,0000,,"
                           "Down the hill,\\Nthen left.\n";

using SsaTest = test::FormatRoundTrip;

} // namespace

TEST_F(SsaTest, AV4ScriptIsReadAndWrittenBackAsAV4Script) {
    test::write_file(in("episode.ssa"), SCRIPT);
    const auto project = read("AutoType");
    ASSERT_TRUE(project);
    ASSERT_EQ(project->files().size(), 1u);
    EXPECT_EQ(project->files().front()->file_project_type(), "Ssa");
    std::vector<std::string> texts;
    for (const auto& item : items_of(*project)) {
        texts.push_back(item->source_text());
    }
    // The comment gives no item, the leading override is left out of the text, and \N is read as a
    // real line break.
    EXPECT_EQ(texts,
              (std::vector<std::string>{"Where is the harbour?", "Down the hill,\nthen left."}));

    // The keys are the item texts, with a real line break, while the pairs for `expected` below
    // use the file's \N form.
    translate(*project, {{"Where is the harbour?", "¿Dónde está el puerto?"},
                         {"Down the hill,\nthen left.", "Colina abajo,\ny a la izquierda."}});
    write(*project);
    std::string expected = SCRIPT;
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"Where is the harbour?", "¿Dónde está el puerto?"},
             {"Down the hill,\\Nthen left.", "Colina abajo,\\Ny a la izquierda."}}) {
        // Replaces just the words, so {\i1} must still stand before the translated text. A `from`
        // missing from the script would make replace() throw.
        expected.replace(expected.find(from), from.size(), to);
    }
    // The styles section, the "Marked=" fields and the comment stay as they were, under the
    // source's extension.
    EXPECT_EQ(read_text_file(out("episode_translated.ssa")), expected);
}
