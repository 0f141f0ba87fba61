/*
 * Checks a modal message box without a person at the screen. exec_confirmed() does not return
 * until the box is answered, so each test first queues a timer that acts once the box's event loop
 * runs. The parameterised test goes through both buttons and both keys, the other looks at plain
 * text and the hidden cancel button.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <ostream>
#include <string>

#include "UserInterface/Widget/MessageBox.h"

using namespace lirane::ui;

namespace {

enum class Answer { YES, CANCEL, ESCAPE, ENTER };

struct AnswerCase {
    Answer answer;
    bool confirmed;
};

std::string answer_name(Answer answer) {
    // Same order as Answer, whose value is the index; a new answer needs its name at the same
    // place.
    static const char* const names[] = {"Yes", "Cancel", "Escape", "Enter"};
    return names[static_cast<int>(answer)];
}

// Makes the suffix of each test's name, so the names must stay unique and free of spaces and
// punctuation.
std::string answer_name(const ::testing::TestParamInfo<AnswerCase>& info) {
    return answer_name(info.param.answer);
}

// Names the case in test listings (the default would print the struct's padding bytes).
void PrintTo(const AnswerCase& answer_case, std::ostream* out) {
    *out << answer_name(answer_case.answer);
}

class MessageBoxAnswers : public ::testing::TestWithParam<AnswerCase> {};

} // namespace

TEST_P(MessageBoxAnswers, IsAnsweredWithoutAHuman) {
    QWidget window;
    window.resize(900, 600);
    window.show();
    MessageBox box("Warning", "确定是否退出程序 ... ？", &window);
    box.set_yes_text("确认");
    box.set_cancel_text("取消");

    QRect covered;
    const Answer answer = GetParam().answer;
    // Has to be queued before exec_confirmed(), which blocks. The geometry is taken here because
    // the box is closed by the time it is compared.
    QTimer::singleShot(0, &box, [&] {
        covered = box.geometry();
        switch (answer) {
        case Answer::YES:
            box.yes_button()->click();
            break;
        case Answer::CANCEL:
            box.cancel_button()->click();
            break;
        case Answer::ESCAPE:
            QTest::keyClick(&box, Qt::Key_Escape);
            break;
        case Answer::ENTER:
            QTest::keyClick(&box, Qt::Key_Return);
            break;
        }
    });
    EXPECT_EQ(box.exec_confirmed(), GetParam().confirmed);
    // While open, the mask covered the whole window.
    EXPECT_EQ(covered, window.geometry());
    EXPECT_EQ(box.yes_button()->text(), "确认");
    EXPECT_EQ(box.cancel_button()->text(), "取消");
}

INSTANTIATE_TEST_SUITE_P(Answers, MessageBoxAnswers,
                         ::testing::Values(AnswerCase{Answer::YES, true},
                                           AnswerCase{Answer::CANCEL, false},
                                           AnswerCase{Answer::ESCAPE, false},
                                           AnswerCase{Answer::ENTER, true}),
                         [](const auto& info) { return answer_name(info); });

TEST(MessageBox, ShowsItsTextsAsWrittenAndCanDropTheCancelButton) {
    MessageBox box("<b>Title</b>", "Line with <i>markup</i>", nullptr);
    EXPECT_EQ(box.title_label()->textFormat(), Qt::PlainText);
    EXPECT_EQ(box.content_label()->text(), "Line with <i>markup</i>");
    box.hide_cancel_button();

    bool cancel_shown = true;
    QTimer::singleShot(0, &box, [&] {
        // Read while the box is open: after closing, the button would be invisible in any case.
        cancel_shown = box.cancel_button()->isVisible();
        box.yes_button()->click();
    });
    EXPECT_TRUE(box.exec_confirmed());
    EXPECT_FALSE(cancel_shown);
}
