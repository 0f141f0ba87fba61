#include "ModuleFolders/Formats/Epub/EpubBlocks.h"
#include "ModuleFolders/Formats/Epub/ElementTags.h"
#include "ModuleFolders/Formats/Epub/EpubAccessor.h"
#include "ModuleFolders/Formats/Epub/EpubBlockRebuild.h"
#include "ModuleFolders/Formats/Epub/EpubReader.h"
#include "ModuleFolders/Formats/Epub/EpubWriter.h"
#include "ModuleFolders/Formats/Epub/HtmlFragment.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

using namespace lirane;

namespace {

struct Found {
    std::string tag;
    std::string text;
    std::string markup;
    bool operator==(const Found&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Found& found) {
    return out << found.tag << " [" << found.text << "] " << found.markup;
}

std::vector<Found> found_in(const std::string& document) {
    std::vector<Found> found;
    for (const auto& block : epub_blocks(document)) {
        found.push_back({block.tag_type, block.text, block.original_html});
    }
    return found;
}

TEST(EpubBlocks, BlocksAreFoundByKindNarrowedAndKeptAsWritten) {
    struct Case {
        const char* name;
        std::string document;
        std::vector<Found> blocks;
    };
    const Case cases[] = {
        {"headings come before paragraphs, whatever their places",
         "<body><p>First.</p>\n<h2 id=\"c1\">Chapter <b>One</b></h2><p>Second.</p></body>",
         {{"h2", "Chapter One", "<h2 id=\"c1\">Chapter <b>One</b></h2>"},
          {"p", "First.", "<p>First.</p>"},
          {"p", "Second.", "<p>Second.</p>"}}},
        {"inline markup keeps the spaces between words; references are decoded",
         "<p class=\"x\">A <em>big</em>\n  deal &amp; <a href=\"#n\">more</a>.</p>",
         {{"p", "A big deal & more.",
           "<p class=\"x\">A <em>big</em>\n  deal &amp; <a href=\"#n\">more</a>.</p>"}}},
        {"a list item holding a paragraph is left to the paragraph",
         "<ul><li><p>Inside</p></li><li>Plain</li></ul>",
         {{"li", "Plain", "<li>Plain</li>"}, {"p", "Inside", "<p>Inside</p>"}}},
        {"a division holding two paragraphs is not a block; each paragraph is",
         "<div><p>One</p><p>Two</p></div><div class=\"note\">Loose text</div>",
         {{"p", "One", "<p>One</p>"},
          {"p", "Two", "<p>Two</p>"},
          {"div", "Loose text", "<div class=\"note\">Loose text</div>"}}},
        {"a cell holding one paragraph is narrowed to the paragraph, found twice",
         "<table><tr><td><p>Cell</p></td><td>Bare</td></tr></table>",
         {{"p", "Cell", "<p>Cell</p>"},
          {"p", "Cell", "<p>Cell</p>"},
          {"td", "Bare", "<td>Bare</td>"}}},
        {"a nested division cut short by the lazy match gives the inner one",
         "<div class=\"outer\"><div class=\"inner\">Deep</div>tail</div>",
         {{"div", "Deep", "<div class=\"inner\">Deep</div>"}}},
        {"in nested lists the innermost item is the block, and markup stays whole",
         "<ol><li><a href=\"1\">One</a><ol><li>Two<ol><li><a href=\"3\">Three</a></li></ol>"
         "</li></ol></li></ol><p><span>a <span>b</span> c</span></p>",
         {{"a", "Three", "<a href=\"3\">Three</a>"},
          {"span", "a b c", "<span>a <span>b</span> c</span>"}}},
        {"an emphasised paragraph is narrowed to its emphasis; empty blocks are none",
         "<p><span>   </span></p><p><i>Only this</i></p><h1> </h1>",
         {{"i", "Only this", "<i>Only this</i>"}}},
        {"ideographic indentation is not part of the text",
         "<p>\u3000\u3000日本語の文。</p>",
         {{"p", "日本語の文。", "<p>\u3000\u3000日本語の文。</p>"}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(found_in(c.document), c.blocks) << c.name;
    }
}

// The tags and element spans as "start-end" pairs, a "/" before a closing tag's.
std::string tags_in(std::string_view markup, std::string_view name) {
    std::string out;
    for_each_tag(markup, name, [&](const ElementTag& tag) {
        out += fmt::format("{}{}{}-{}{}", out.empty() ? "" : " ", tag.closing ? "/" : "", tag.start,
                           tag.end, tag.self_closing ? "s" : "");
        return true;
    });
    return out;
}

std::string spans_in(std::string_view document, std::string_view name, bool numbered) {
    std::string out;
    for_each_element_span(document, name, numbered, [&](std::size_t start, std::size_t end) {
        out += fmt::format("{}{}-{}", out.empty() ? "" : " ", start, end);
    });
    return out;
}

TEST(EpubBlocks, TagsAndElementsAreFoundAsThePatternsFindThem) {
    // Names ignore case as Unicode folding does: the Kelvin sign is a "k", the long s an "s".
    EXPECT_EQ(tags_in("<SPAN a=\"1\">x</span><\u017Fpan>", "span"), "0-12 /13-20 20-27");
    EXPECT_EQ(tags_in("<kbd><\u212Abd/>", "kbd"), "0-5 5-13s");
    // Only whole names: a longer name, "-" or "_" after it is another element.
    EXPECT_EQ(tags_in("<p-x><p2><p_><pre><p >", "p"), "18-22");
    // A tag runs to the next ">", over any "<"; without one, nothing further is a tag either.
    EXPECT_EQ(tags_in("<p>a<p b</p>", "p"), "0-3 4-12");
    EXPECT_EQ(tags_in("<p>a</p b", "p"), "0-3");

    // A heading ends at the first end tag of any heading.
    EXPECT_EQ(spans_in("<h2 id=\"x\">a</h3><h8>b</h8><h1>c", "h", true), "0-17");
    // The name ends a word: a letter after it (Unicode letters too) makes another name, but
    // not a "-" or a non-breaking space.
    EXPECT_EQ(spans_in("<p\u00e9>a</p><pre>b</p><p-x>c</p><p\u00a0>d</p>", "p", false),
              "20-30 30-40");
    // The shortest run: the first end tag closes the element, and the next search starts after.
    EXPECT_EQ(spans_in("<li>a<li>b</li></li><li>c", "li", false), "0-15");
    EXPECT_EQ(spans_in("<td>a", "td", false), "");
}

TEST(EpubBlocks, ATranslatedBlockKeepsItsElementAndIndentation) {
    EXPECT_EQ(translated_block("<p class=\"a\" id=\"p1\">Hello <em>big</em> world</p>",
                               "  Bonjour <monde> & \"tous\""),
              "<p class=\"a\" id=\"p1\">Bonjour &lt;monde&gt; &amp; &quot;tous&quot;</p>");
    EXPECT_EQ(translated_block("<p>\u3000\u3000原文。</p>", "\nTranslated."),
              "<p>\u3000\u3000Translated.</p>");
    EXPECT_EQ(translated_block("<td colspan=\"2\">x</td>", "y"), "<td colspan=\"2\">y</td>");
}

TEST(EpubBlocks, ABilingualBlockGreysTheSourceAndLeavesTheIdToTheTranslation) {
    const std::string source = "<p id=\"p1\" style=\"color:red\">Hi <b>there</b></p>";
    const std::string grey = "opacity:0.8; color:#888; font-size:0.85em; font-style:italic; "
                             "margin-top:0.2em";
    EXPECT_EQ(bilingual_block(source, "Salut", false),
              "<p id=\"p1\" style=\"color:red\">Salut</p>\n  <p style=\"color:red; " + grey +
                  "\">Hi <b>there</b></p>");
    EXPECT_EQ(bilingual_block("<h1 style=\"x;\">T</h1>", "U", true),
              "<h1 style=\"x;" + grey + "\">T</h1>\n  <h1 style=\"x;\">U</h1>");
}

TEST(EpubBlocks, ABilingualListItemOrCellHoldsBothTextsInsideItself) {
    const std::string grey = "<span style=\"opacity:0.8; color:#888; font-size:0.85em; "
                             "font-style:italic; margin-top:0.2em\">";
    const std::string grey_division = "<div style=\"opacity:0.8; color:#888; font-size:0.85em; "
                                      "font-style:italic; margin-top:0.2em\">";
    const struct {
        const char* markup;
        bool source_first;
        std::string expected;
    } cases[] = {
        // The element keeps its id and attributes; inline markup of the source stays.
        {"<li id=\"i1\" class=\"c\">Read <em>this</em> &amp; that</li>", true,
         "<li id=\"i1\" class=\"c\">" + grey +
             "Read <em>this</em> &amp; that</span><br/>Lis &lt;ceci&gt;</li>"},
        {"<td colspan=\"2\">\n  any\n</td>", false,
         "<td colspan=\"2\">Lis &lt;ceci&gt;<br/>" + grey + "\n  any\n</span></td>"},
        {"<TD>any</TD>", true, "<TD>" + grey + "any</span><br/>Lis &lt;ceci&gt;</TD>"},
        // Flow content cannot go in a span: a division greys it and starts its own line.
        {"<li>Steps<ol><li><a href=\"#a\">one</a></li><li>two</li></ol></li>", true,
         "<li>" + grey_division +
             "Steps<ol><li><a href=\"#a\">one</a></li><li>two</li></ol></div>Lis "
             "&lt;ceci&gt;</li>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bilingual_block(c.markup, "  Lis <ceci>", c.source_first), c.expected)
            << c.markup;
    }
}

TEST(EpubBlocks, EqualBlocksAreReplacedOneAfterTheOtherAndOnlyWhenTranslated) {
    // Items as the reader makes them now (the markup found again in the document) and as cache
    // files of earlier versions hold them (the markup kept with each item).
    for (const bool markup_kept : {false, true}) {
        const auto item = [&](const std::string& markup, const std::string& source,
                              const std::string& text, TranslationStatus status) {
            auto made = std::make_shared<CacheItem>(0, source);
            if (markup_kept) {
                made->set_extra("original_html", markup);
            }
            made->set_extra("tag_type", "p");
            made->set_translated_text(text);
            made->set_translation_status(status);
            return made;
        };
        const std::vector<CacheItemPtr> items{
            item("<p>Same</p>", "Same", "Un", TranslationStatus::TRANSLATED),
            item("<p>Same</p>", "Same", "Deux", TranslationStatus::POLISHED),
            item("<p>Left</p>", "Left", "Gauche", TranslationStatus::UNTRANSLATED),
            item("<p class=\"x\">Same</p>", "Same", "Trois", TranslationStatus::UNTRANSLATED),
            item("<p>Last</p>", "Last", "Dernier", TranslationStatus::TRANSLATED),
        };
        const auto rebuilt = EpubWriter::rebuilt_document(
            "<p>Same</p><p>Left</p><p>Same</p><p class=\"x\">Same</p><p>Last</p>", items,
            [](const std::string& markup, const std::string& text) {
                return translated_block(markup, text);
            });
        EXPECT_EQ(rebuilt, "<p>Un</p><p>Left</p><p>Deux</p><p class=\"x\">Same</p><p>Dernier</p>")
            << markup_kept;
    }
}

TEST(EpubBlocks, AnUntranslatedBlockKeepsItsPlaceAmongEqualOnes) {
    // The second of two equal paragraphs is translated: found again by its place among the
    // blocks with its element and text, it is the second one that changes.
    const auto item = [](const std::string& text, TranslationStatus status) {
        auto made = std::make_shared<CacheItem>(0, "Same");
        made->set_extra("tag_type", "p");
        made->set_translated_text(text);
        made->set_translation_status(status);
        return made;
    };
    const std::vector<CacheItemPtr> items{item("", TranslationStatus::UNTRANSLATED),
                                          item("Deux", TranslationStatus::TRANSLATED)};
    const auto rebuild = [](const std::string& markup, const std::string& text) {
        return translated_block(markup, text);
    };
    EXPECT_EQ(EpubWriter::rebuilt_document("<p>Same</p><p id=\"b\">Same</p>", items, rebuild),
              "<p>Same</p><p id=\"b\">Deux</p>");
    // Equal markup too: the second block, not the first occurrence of its markup.
    EXPECT_EQ(EpubWriter::rebuilt_document("<p>Same</p>\n<p>Same</p>", items, rebuild),
              "<p>Same</p>\n<p>Deux</p>");
}

// Every node of a tree, printed with what the block finder asks of it.
std::string described(HtmlFragment::Node node) {
    if (!HtmlFragment::is_element(node)) {
        return "'" + node->text + "'";
    }
    std::string out = "<" + node->name;
    for (const auto& [name, value] : node->attributes) {
        out += " " + name + "=" + value;
    }
    out += HtmlFragment::is_void(node) ? " void" : "";
    out += " @" + std::to_string(HtmlFragment::start_tag_end(node)) + ">";
    for (const auto child : HtmlFragment::children_of(node)) {
        out += described(child);
    }
    return out + "</>";
}

std::string tree_of(const HtmlFragment& fragment) {
    std::string out;
    for (const auto node : fragment.top_level) {
        out += described(node);
    }
    return out;
}

TEST(EpubBlocks, PlainMarkupReadDirectlyGivesTheFullParsersTree) {
    // Every block of the real books, then fragments chosen for the browser's rules.
    const auto data = std::filesystem::path(LIRANE_TEST_DATA_DIR) / "Formats" / "Epub";
    std::size_t direct_blocks = 0;
    for (const char* book : {"live-manual.en.epub", "ubuntu-packaging-guide.epub"}) {
        EpubAccessor::read_content(ZipReader(data / book), [&](EpubContentDocument&& document) {
            for (const auto& block : epub_blocks(document.take_text())) {
                const std::string& markup = block.original_html;
                const HtmlFragment direct(markup);
                direct_blocks += direct.read_directly() ? 1 : 0;
                ASSERT_EQ(tree_of(direct),
                          tree_of(HtmlFragment(markup, HtmlFragment::Parser::FULL)))
                    << book << ": " << markup;
            }
        });
    }
    EXPECT_GT(direct_blocks, 4'000u);

    constexpr std::size_t PLAIN = 6; // the first ones; the others need the full parser
    const char* const fragments[] = {
        "<p class=\"a\" id='b'>Hello <em>big</em> &amp; <a href=\"x?a=1&amp;b=2\">world</a></p>",
        "<td colspan=\"2\"><p>Cell</p></td>",
        "<li><p>One</p><ol><li>Two</li></ol></li>",
        "<h2 id=\"c\">Title<br/>Sub<img src=\"i.png\" alt=\"\"/></h2>",
        "<p>\u3000\u3000日本語<ruby>旅<rt>たび</rt></ruby></p>",
        "  <div>\n  <p>Spaced</p>\n</div>\n",
        // Markup a browser reads in its own way; the full parser takes these.
        "<p>Text<div>block</div></p>",
        "<p>A&nbsp;B&#160;C</p>",
        "<p><span/>after</p>",
        "<a href=\"1\">a<a href=\"2\">b</a></a>",
        "<p>x<!-- note -->y</p>",
        "<li>one<li>two</li></li>",
        "<p>unclosed <b>bold</p>",
        "<p disabled>x</p>",
    };
    for (std::size_t i = 0; i < std::size(fragments); ++i) {
        const HtmlFragment direct(fragments[i]);
        const HtmlFragment full(fragments[i], HtmlFragment::Parser::FULL);
        EXPECT_EQ(direct.read_directly(), i < PLAIN) << fragments[i];
        EXPECT_EQ(tree_of(direct), tree_of(full)) << fragments[i];
    }
}

} // namespace
