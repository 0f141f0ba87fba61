/*
 * Edits the custom polishing style: a switch tied to its key and a text editor that is not. The
 * editor is filled from the settings once, at construction; after that its text reaches the
 * configuration through save_text, and reset_text puts the default into both.
 */
#include "UserInterface/Settings/PolishingStylePromptPage.h"

#include <QAction>
#include <QPlainTextEdit>

#include "UserInterface/Widget/CommandBarCard.h"
#include "UserInterface/Widget/FluentIcon.h"
#include "UserInterface/Widget/InfoBar.h"
#include "UserInterface/Widget/MessageBox.h"
#include "UserInterface/Widget/Theme.h"

namespace lirane::ui {

PolishingStylePromptPage::PolishingStylePromptPage(QWidget* parent)
    : SettingsPage("polishing_style_prompt_page", parent) {
    using namespace config_key;
    add_switch(POLISHING_STYLE_SWITCH, "自定义润色风格",
               "启用此功能后，将根据本页中设置的内容构建润色风格要求，并补充到基础提示词中");

    editor_ = new QPlainTextEdit();
    editor_->setObjectName("polishing_style_content");
    editor_->setPlainText(qs(setting_value(settings(), POLISHING_STYLE_CONTENT)));
    add_card(editor_, 1);

    auto* commands = new CommandBarCard();
    auto* save = new QAction(fluent_icon(FluentIcon::SAVE), tr_ui("保存"), commands);
    connect(save, &QAction::triggered, this, [this] { save_text(); });
    auto* reset = new QAction(fluent_icon(FluentIcon::DELETE), tr_ui("重置"), commands);
    connect(reset, &QAction::triggered, this, [this] { reset_text(); });
    commands->add_action(save);
    commands->add_action(reset);
    commands->add_stretch();
    add_card(commands);
    // The editor is a bare widget, not made by a helper that takes a key, so the key is named to
    // the page by hand.
    own_key(POLISHING_STYLE_CONTENT);
    finish_page(false);
}

// Outer whitespace is cut from the stored text only: "  a " is stored as "a" while the editor
// keeps what was typed.
void PolishingStylePromptPage::save_text() {
    store(config_key::POLISHING_STYLE_CONTENT, ss(editor_->toPlainText().trimmed()));
    InfoBar::success(tr_ui("成功"), tr_ui("数据已保存") + " ...", window());
}

void PolishingStylePromptPage::reset_text() {
    MessageBox box("Warning", tr_ui("是否确认重置为默认数据") + " ... ？", window());
    box.set_yes_text(tr_ui("确认"));
    box.set_cancel_text(tr_ui("取消"));
    if (!box.exec_confirmed())
        return;
    const Json text = config_defaults().at(config_key::POLISHING_STYLE_CONTENT.name);
    store(config_key::POLISHING_STYLE_CONTENT, text);
    // Replaces the whole text, so unsaved edits are lost as well; cancelling above keeps them.
    editor_->setPlainText(qs(text.get<std::string>()));
    InfoBar::success(tr_ui("成功"), tr_ui("数据已重置") + " ... ", window());
}

} // namespace lirane::ui
