/*
 * Checks the geometry of FlowLayout and the visible behaviour of the cards and the progress ring
 * built for the pages. Layout results are compared with exact pixel positions, so the tests fix
 * the widget sizes first. The remaining tests cover who keeps which widgets after a take, which
 * mouse actions count as a click, and when a caption or a value is adjusted.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "UserInterface/Widget/ActionCard.h"
#include "UserInterface/Widget/DashboardCard.h"
#include "UserInterface/Widget/FlowCard.h"
#include "UserInterface/Widget/FlowLayout.h"
#include "UserInterface/Widget/ProgressRing.h"

using namespace lirane::ui;

TEST(FlowLayout, WrapsWhenTheLineIsFullAndHandsBackItsWidgets) {
    QWidget host;
    auto* flow = new FlowLayout(&host, 8);
    QList<QWidget*> buttons;
    for (int i = 0; i < 5; ++i) {
        auto* button = new QWidget(&host);
        button->setFixedSize(100, 30);
        flow->addWidget(button);
        buttons << button;
    }
    // 3 × 100 + 2 × 8 = 316: three fit on a 320-pixel line, the fourth starts the next one.
    flow->setGeometry(QRect(0, 0, 320, 200));
    // Two buttons and two gaps come before the third: 2 × (100 + 8) = 216.
    EXPECT_EQ(buttons[2]->geometry(), QRect(216, 0, 100, 30));
    EXPECT_EQ(buttons[3]->geometry(), QRect(0, 38, 100, 30));
    // Two rows and the gap between them: 30 + 8 + 30 = 68.
    EXPECT_EQ(flow->heightForWidth(320), 68);
    // All five fit on one line here: 5 × 100 + 4 × 8 = 532.
    EXPECT_EQ(flow->heightForWidth(540), 30);

    // The widgets come back in the order they were added.
    EXPECT_EQ(flow->take_all_widgets(), buttons);
    EXPECT_EQ(flow->count(), 0);
    EXPECT_EQ(buttons[0]->parent(), &host) << "taken widgets are not deleted";
}

TEST(FlowCard, TakeAllWidgetsEmptiesTheFlowAreaOnly) {
    FlowCard card("术语", "");
    auto* head_button = new QPushButton("导入");
    card.add_widget_to_head(head_button, 1);
    auto* a = new QPushButton("a");
    auto* b = new QPushButton("b");
    card.add_widget(a);
    card.add_widget(b);
    EXPECT_EQ(card.take_all_widgets(), (QList<QWidget*>{a, b}));
    EXPECT_TRUE(card.take_all_widgets().isEmpty());
    EXPECT_EQ(head_button->parentWidget(), &card) << "the head row keeps its widgets";
}

TEST(MonitorCard, ClickCallbackFiresOnlyForAClickInsideTheCard) {
    int clicks = 0;
    DashboardCard card("累计消耗", "0", "Token", {}, nullptr, [&] { ++clicks; });
    // Fixes the area that counts as inside: (100, 100) lies in it and (300, 100) does not.
    card.resize(204, 204);
    QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(clicks, 1);
    // A press alone must not fire; the position of the release decides.
    QTest::mousePress(&card, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseRelease(&card, Qt::LeftButton, {}, QPoint(300, 100));
    EXPECT_EQ(clicks, 1) << "released outside: cancelled";
    QTest::mouseClick(&card, Qt::RightButton, {}, QPoint(100, 100));
    EXPECT_EQ(clicks, 1);
}

TEST(ActionCard, ProjectCaptionShowsOnlyForANonEmptyName) {
    ActionCard card("继续项目", "", "继续");
    int clicks = 0;
    QObject::connect(&card, &ActionCard::clicked, [&] { ++clicks; });
    // isHidden() reads the label's own state. The card is not shown in this test, so isVisible()
    // would be false in any case.
    EXPECT_TRUE(card.project_label()->isHidden());
    card.set_project_name("demo");
    EXPECT_FALSE(card.project_label()->isHidden());
    EXPECT_TRUE(card.project_label()->text().endsWith(": demo"));
    card.set_project_name("");
    EXPECT_TRUE(card.project_label()->isHidden());
    EXPECT_EQ(card.button()->size(), QSize(120, 32));
    card.button()->click();
    EXPECT_EQ(clicks, 1);
}

TEST(ProgressRing, FormatFillsInPercentValueAndMaximum) {
    ProgressRing ring;
    ring.set_range(0, 10000);
    ring.set_value(1234);
    struct Case {
        QString format;
        QString shown;
    };
    // 1234 of 10000 is 12.34%, and %p shows the whole part, 12. In the last format no % is
    // followed by p, v or m, so a ready-made text passes through unchanged.
    for (const Case& c : std::vector<Case>{
             {"%p%", "12%"}, {"%v/%m", "1234/10000"}, {"任务中\n12.34%", "任务中\n12.34%"}}) {
        ring.set_format(c.format);
        EXPECT_EQ(ring.text(), c.shown);
    }
    // Twice the maximum, so the value is cut to 10000.
    ring.set_value(20000);
    EXPECT_EQ(ring.value(), 10000) << "values are kept inside the range";
}
