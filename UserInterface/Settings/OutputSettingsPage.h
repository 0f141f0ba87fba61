#pragma once

#include "UserInterface/Settings/SettingsPage.h"

#include <filesystem>

namespace lirane {
class ProjectSession;
struct ProjectPaths;
} // namespace lirane

namespace lirane::ui {

// Where and how results are written: output folders, file name suffix, bilingual order,
// encoding and the conversion between Chinese scripts.
//
// The folder cards show where results really go: the folders of the project open in
// `session` (a project keeps the folders it was opened with), else the folders the settings
// give the input in the settings, the automatic ones beside it included.
class OutputSettingsPage : public SettingsPage {
    Q_OBJECT
public:
    // The OpenCC configurations offered for the script conversion.
    static const std::vector<std::string>& opencc_presets();

    explicit OutputSettingsPage(const ProjectSession* session = nullptr, QWidget* parent = nullptr);

private:
    // The text after a folder card's description for one of the two output folders.
    QString shown_folder(std::filesystem::path ProjectPaths::*folder) const;

    const ProjectSession* session_;
};

} // namespace lirane::ui
