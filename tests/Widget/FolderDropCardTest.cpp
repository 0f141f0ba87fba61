/*
 * Checks how a set of dropped URLs becomes one path and how the card stores, shows and reports it.
 * The tests call resolve_drop() and shorten_for_display() directly, then send the same input
 * through a real card and its drop area, so the rule and its wiring are both covered. A path that
 * comes in by drop is signalled, one set by setPath() is only shown.
 */
#include <gtest/gtest.h>

#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QUrl>
#include <fstream>

#include "TempDir.h"
#include "UserInterface/Widget/FolderDropArea.h"
#include "UserInterface/Widget/FolderDropCard.h"
#include "UserInterface/Widget/Theme.h"

using namespace lirane;
using namespace lirane::ui;

namespace {

struct FolderDropTest : ::testing::Test {
    FolderDropTest() {
        std::filesystem::create_directories(dir / "book");
        for (const char* name : {"a.txt", "b.txt", "c.txt"})
            std::ofstream(dir / "book" / name) << "text";
    }
    QUrl url(const std::string& relative) const {
        return QUrl::fromLocalFile(qs((dir / relative).string()));
    }
    QString path(const std::string& relative) const { return qs((dir / relative).string()); }

    // Drags the URLs onto the card's drop area and drops them there.
    bool drop(FolderDropCard& card, const QList<QUrl>& urls) {
        // Both events hold a pointer to this object, so it has to outlive them.
        QMimeData mime;
        mime.setUrls(urls);
        FolderDropArea* area = card.drop_area();
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(area, &enter);
        const bool accepted = enter.isAccepted();
        EXPECT_EQ(area->is_drag_over(), accepted) << "the frame shows an accepted drag";
        // Sent even when the drag was refused, so the card must turn down such a drop by itself.
        QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(area, &dropped);
        EXPECT_FALSE(area->is_drag_over()) << "the frame returns after the drop";
        return accepted;
    }

    test::TempDir dir;
};

} // namespace

TEST_F(FolderDropTest, DropsResolveToOnePath) {
    struct Case {
        const char* name;
        QList<QUrl> urls;
        QString expected;
    };
    // In the fourth case book/ and book/a.txt give the temporary folder, not book, because the
    // answer must contain both dropped items. In the last, neither a missing file nor a web
    // address counts, which leaves an empty path.
    const std::vector<Case> cases = {
        {"three files of one folder: the folder",
         {url("book/a.txt"), url("book/b.txt"), url("book/c.txt")},
         path("book")},
        {"one file: the file", {url("book/b.txt")}, path("book/b.txt")},
        {"one folder: the folder", {url("book")}, path("book")},
        {"a folder with a trailing slash, then a file: the folder above it",
         {QUrl::fromLocalFile(path("book") + "/"), url("book/a.txt")},
         qs(dir.path().string())},
        {"missing paths do not count", {url("gone.txt"), url("book/c.txt")}, path("book/c.txt")},
        {"nothing that exists: nothing", {url("gone.txt"), QUrl("https://example.com/x")}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FolderDropArea::resolve_drop(c.urls), c.expected);

        FolderDropCard card("./input");
        QSignalSpy changed(&card, &FolderDropCard::pathChanged);
        const bool accepted = drop(card, c.urls);
        // An empty result and a refused drag go together; the card then keeps ./input and stays
        // silent.
        EXPECT_EQ(accepted, !c.expected.isEmpty());
        if (c.expected.isEmpty()) {
            EXPECT_EQ(changed.count(), 0);
            EXPECT_EQ(card.getPath(), "./input") << "a refused drop keeps the path";
        } else {
            ASSERT_EQ(changed.count(), 1);
            EXPECT_EQ(changed.at(0).at(0).toString(), c.expected);
            EXPECT_EQ(card.getPath(), c.expected);
        }
    }
}

TEST_F(FolderDropTest, SetPathShowsWithoutSignallingAndReadAgainSignalsTheSamePath) {
    QStringList reported;
    FolderDropCard card({}, [&](const QString& path) { reported << path; });
    // An empty path is shown as a placeholder.
    EXPECT_EQ(card.drop_area()->path_text(), "NO PATH");

    card.setPath("/games/novel");
    EXPECT_EQ(card.getPath(), "/games/novel");
    EXPECT_EQ(card.drop_area()->path_text(), tr_ui("当前路径") + ": /games/novel");
    EXPECT_TRUE(reported.isEmpty());

    // "直接读取" asks for the same folder again.
    for (QPushButton* button : card.findChildren<QPushButton*>())
        if (button->text() == tr_ui("直接读取"))
            button->click();
    // Exactly one report: setPath() gave none and the button gave one, with the path unchanged.
    EXPECT_EQ(reported, QStringList{"/games/novel"});
}

TEST(FolderDropArea, PathsOfFiftyCharactersOrMoreAreShortenedToTheirEnd) {
    // Counted in characters: a character outside the BMP is one, not two UTF-16 units.
    const auto repeat = [](const QString& piece, int times) {
        QString text;
        for (int i = 0; i < times; ++i)
            text += piece;
        return text;
    };
    const QString wide = QString::fromUcs4(U"\U0001D49C"); // one character, two units
    struct Case {
        const char* name;
        QString path;
        QString expected;
    };
    // From 50 characters on, the text becomes three dots and the last 47 characters, so it is 50
    // long again. The 49 wide characters take 98 UTF-16 units and still stay whole, which a count
    // in units would get wrong.
    const std::vector<Case> cases = {
        {"49 characters", "/" + repeat("译", 48), "/" + repeat("译", 48)},
        {"50 characters", "/" + repeat("译", 49), "..." + repeat("译", 47)},
        {"49 wide characters", repeat(wide, 49), repeat(wide, 49)},
        {"50 wide characters", repeat(wide, 50), "..." + repeat(wide, 47)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FolderDropArea::shorten_for_display(c.path), c.expected);

        FolderDropCard card;
        card.setPath(c.path);
        EXPECT_EQ(card.drop_area()->path_text(), tr_ui("当前路径") + ": " + c.expected);
        // The tooltip keeps the full path, as the label may show only its end.
        EXPECT_EQ(card.drop_area()->findChild<QLabel*>("folderDropPath")->toolTip(), c.path);
    }
}
