/*
 * Lays out the output settings and works out the folder text shown on the two folder cards. The
 * plain settings go through the SettingsPage helpers; shown_folder combines the folders the
 * current settings give with those of the project open in session_, if there is one.
 */
#include "UserInterface/Settings/OutputSettingsPage.h"

#include "ModuleFolders/ProjectSession/ProjectSession.h"
#include "ModuleFolders/TaskConfig/ProjectPaths.h"
#include "UserInterface/Widget/Theme.h"

namespace lirane::ui {

// Built on the first call and kept until the program ends, so the returned reference stays valid.
const std::vector<std::string>& OutputSettingsPage::opencc_presets() {
    static const std::vector<std::string> presets = {"s2t",   "s2tw", "s2hk", "s2twp", "t2s",
                                                     "t2tw",  "t2hk", "t2jp", "tw2s",  "tw2t",
                                                     "tw2sp", "hk2s", "hk2t", "jp2t"};
    return presets;
}

OutputSettingsPage::OutputSettingsPage(const ProjectSession* session, QWidget* parent)
    : SettingsPage("output_settings_page", parent), session_(session) {
    using namespace config_key;
    note_changes_apply_to_next_task();
    // The folder text is handed over as a function because it depends on the settings and the open
    // project, both of which can change after the page is built.
    add_folder(LABEL_OUTPUT_PATH, "翻译输出文件夹", "当前输出文件夹为",
               [this] { return shown_folder(&ProjectPaths::translation_output); });
    add_folder(POLISHING_OUTPUT_PATH, "润色输出文件夹", "当前输出文件夹为",
               [this] { return shown_folder(&ProjectPaths::polishing_output); });
    add_switch(AUTO_SET_OUTPUT_PATH, "自动设置输出文件夹",
               "启用此功能后，设置为输入文件夹的平级目录，比如输入文件夹为D:/Test/Input，"
               "输出文件夹将设置为D:/Test/LiraneOutput");
    add_separator();
    add_text(OUTPUT_FILENAME_SUFFIX, "文件名后缀", "设置输出文件的文件名后缀，例如: _translated",
             "例如: _translated");
    add_choice(BILINGUAL_TEXT_ORDER, "双语文件文本顺序",
               "设置双语文件中原文和译文的显示顺序，仅支持txt与epub项目",
               {{tr_ui("原文在上"), "source_first"}, {tr_ui("译文在上"), "translation_first"}});
    add_switch(KEEP_ORIGINAL_ENCODING, "保持输入输出文件编码一致",
               "启用此功能后，输出译文文件的编码将保持为与输入原文文件的编码一致"
               "（若字符不兼容，仍会使用utf-8），关闭后将始终使用 utf-8 编码"
               "（无特殊情况保持关闭即可）");
    add_separator();
    add_switch(RESPONSE_CONVERSION_TOGGLE, "自动简繁转换",
               "启用此功能后，在翻译完成时将按照设置的字形映射规则进行简繁转换");
    std::vector<Choice> presets;
    // The preset name serves as both the label and the stored value.
    for (const auto& preset : opencc_presets())
        presets.push_back({qs(preset), preset});
    add_choice(OPENCC_PRESET, "简繁转换预设规则",
               "进行简繁转换时的字形预设规则，常用的有：简转繁（s2t）、繁转简（t2s）", presets);
    finish_page();
}

// The member pointer picks the translation or the polishing folder, so both cards share one rule.
// If the open project writes to D:/A and the settings now give D:/B, the text is D:/A with a
// second line naming D:/B.
QString OutputSettingsPage::shown_folder(std::filesystem::path ProjectPaths::*folder) const {
    const Json settings = config_store()->settings();
    const auto next =
        project_paths_for(setting_value(settings, config_key::LABEL_INPUT_PATH), settings);
    // Without a session, or with one that has no paths, the folder from the settings is shown
    // alone.
    const auto open = session_ ? session_->paths() : std::nullopt;
    if (!open)
        return qs((next.*folder).string());
    QString text = qs(((*open).*folder).string());
    // A change here counts for the next project opened, not for the open one.
    if (normalized_input((*open).*folder) != normalized_input(next.*folder))
        text += "\n" + tr_ui("重新打开项目后为") + " " + qs((next.*folder).string());
    return text;
}

} // namespace lirane::ui
