/*
 * Offers the polishing mode and the number of preceding lines, both tied to their configuration
 * keys by the SettingsPage helpers.
 */
#include "UserInterface/Settings/PolishingBasicSettingsPage.h"

#include "UserInterface/Widget/ComboBoxCard.h"
#include "UserInterface/Widget/Theme.h"

namespace lirane::ui {

PolishingBasicSettingsPage::PolishingBasicSettingsPage(QWidget* parent)
    : SettingsPage("PolishingBasicSettingsPage", parent) {
    using namespace config_key;
    note_changes_apply_to_next_task();
    auto* mode = add_choice(
        POLISHING_MODE_SELECTION, "润色模式选择", "",
        {{tr_ui("原文"), "source_text_polish"}, {tr_ui("译文"), "translated_text_polish"}});
    // Set here and not in add_choice, since the text is joined from three lines that are
    // translated one by one.
    mode->set_description(tr_ui("选择需要润色的文本范围") + "\n" +
                          tr_ui("选择【原文】将润色原文文本，原文不需要翻译情况下使用") + "\n" +
                          tr_ui("选择【译文】将润色译文文本，在原文翻译完成后再使用"));
    add_separator();
    add_spin(POLISHING_PRE_LINE_COUNTS, "参考上文行数", "行数不宜设置过大，建议10行以内");
    finish_page();
}

} // namespace lirane::ui
