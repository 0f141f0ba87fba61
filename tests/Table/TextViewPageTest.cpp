#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QScrollBar>

#include "UserInterface/Table/FileTableView.h"
#include "UserInterface/Table/TextViewPage.h"
#include "UserInterface/Widget/Theme.h"

using namespace lirane::ui;

TEST(TextViewPageTest, WithoutRowsItSaysSo) {
    TextViewPage page({});
    const auto labels = page.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0]->text(), "No Text");
    EXPECT_EQ(page.card_view(), nullptr);
    EXPECT_EQ(page.row_count(), 0);
}

TEST(TextViewPageTest, CardsShowTheTextsThatExist) {
    TextViewPage page({{"1", "<b>原文</b>", "译文", "润文"},
                       {"2", "only source", "", ""},
                       {"3", "source", "", "polished"},
                       {"4", "", "", ""}});
    const QAbstractItemModel* model = page.card_view()->model();
    ASSERT_EQ(page.row_count(), 4);
    const auto texts = [&](int row) { return model->index(row, 0).data().toStringList(); };
    EXPECT_EQ(texts(0), (QStringList{"<b>原文</b>", "译文", "润文"}));
    EXPECT_EQ(texts(1), QStringList{"only source"});
    EXPECT_EQ(texts(2), (QStringList{"source", "polished"}));
    EXPECT_EQ(texts(3), QStringList{""});

    page.resize(600, 500);
    page.show();
    QCoreApplication::processEvents();
    // Each card is as tall as its texts: three lines stand higher than one.
    FileTableView* view = page.card_view();
    EXPECT_GT(view->rowHeight(0) - view->rowHeight(1), 2 * view->fontMetrics().height());
    EXPECT_EQ(view->rowHeight(1), view->rowHeight(3));
}

TEST(TextViewPageTest, LongFilesOpenWithOnlyTheCardsInViewMeasured) {
    std::vector<TextViewRow> rows;
    for (int i = 1; i <= 100000; ++i) {
        rows.push_back({QString::number(i), QString("line %1").arg(i), "译文", ""});
    }
    TextViewPage page(std::move(rows));
    page.resize(600, 500);
    page.show();
    QCoreApplication::processEvents();
    FileTableView* view = page.card_view();
    EXPECT_TRUE(view->is_row_fitted(0));
    EXPECT_FALSE(view->is_row_fitted(1000));

    view->scrollToBottom();
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->is_row_fitted(99999));
    EXPECT_FALSE(view->is_row_fitted(50000));
    EXPECT_LE(view->rowViewportPosition(99999) + view->rowHeight(99999),
              view->viewport()->height());
}
