/*
 * Builds the settings page that controls how tasks are split, parallelised, timed out and
 * repeated, adding the cards group by group with separators between them. Once the cards exist,
 * the index of the split mode's combo box decides which of the two size cards is visible.
 */
#include "UserInterface/Settings/TaskSettingsPage.h"

#include <QComboBox>

#include "ModuleFolders/TaskConfig/SplitMode.h"
#include "UserInterface/Widget/ComboBoxCard.h"
#include "UserInterface/Widget/SpinCard.h"
#include "UserInterface/Widget/Theme.h"

namespace lirane::ui {

TaskSettingsPage::TaskSettingsPage(QWidget* parent) : SettingsPage("task_settings_page", parent) {
    using namespace config_key;
    note_changes_apply_to_next_task();
    // The entries in the order of SplitMode; the page shows the mode a task would use.
    mode_ = add_exclusive_switches(
        "任务切分模式", "选择任务切分的模式",
        {{tr_ui("行数模式"), LINES_LIMIT_SWITCH}, {tr_ui("Token模式"), TOKENS_LIMIT_SWITCH}},
        [](const Json& settings) { return static_cast<std::size_t>(split_mode(settings)); });
    lines_ = add_spin(LINES_LIMIT, "任务的文本行数",
                      "当任务切分模式设置为 行数模式 时，按此值对原文进行切分");
    tokens_ = add_spin(TOKENS_LIMIT, "任务的 Token 数量",
                       "当任务切分模式设置为 Token 模式 时，按此值对原文进行切分");
    add_separator();
    add_spin(USER_THREAD_COUNTS, "并发任务数",
             "合理设置可以极大的增加翻译速度，请设置为本地模型的 np 值或者参考在线接口的官方文档，"
             "设置为 0 为自动模式");
    add_separator();
    add_spin(REQUEST_TIMEOUT, "请求超时时间(s)",
             "单元任务发起请求时等待模型回复的最长时间，超时仍未收到回复，则会判断为任务失败");
    add_spin(ROUND_LIMIT, "任务流程的最大轮次",
             "当完成一轮任务后，如果还有未翻译/润色的条目，将重新开始新的任务流程，"
             "直到翻译/润色完成或者达到最大轮次");
    finish_page();

    // The signal connected below fires only when the index changes, so the initial state needs a
    // call of its own.
    show_size_of_mode();
    connect(mode_->combo_box(), QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { show_size_of_mode(); });
}

void TaskSettingsPage::show_size_of_mode() {
    // Index 0 is the lines entry because it comes first in the list given to
    // add_exclusive_switches; that list, SplitMode and this test have to change together.
    const bool lines_mode = mode_->combo_box()->currentIndex() == 0;
    lines_->setVisible(lines_mode);
    tokens_->setVisible(!lines_mode);
}

} // namespace lirane::ui
