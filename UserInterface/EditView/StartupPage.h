#pragma once

#include <QPointer>
#include <QWidget>
#include <string>
#include <thread>
#include <vector>

#include "Base/Base.h"
#include "UserInterface/EditView/LoadStateTip.h"

namespace lirane {
class ProjectSession;
} // namespace lirane

namespace lirane::ui {

class ActionCard;
class ComboBoxCard;
class FolderDropCard;

// The first face of the project page: the project type, the input folder (dropped, picked or
// read again) and, when the output folder holds an unfinished task, a card to continue it.
// A project loads on a worker thread behind a busy tip; its outcome crosses back to the
// interface thread as a queued signal.
class StartupPage : public QWidget, public Base {
    Q_OBJECT
public:
    // Load modes: read the input folder afresh, or reload the output folder's cache.
    static constexpr const char* MODE_NEW = "new";
    static constexpr const char* MODE_CONTINUE = "continue";

    StartupPage(std::vector<std::string> project_types, ProjectSession& session,
                QWidget* parent = nullptr);
    // Waits for a load still running: it opens a project in the session.
    ~StartupPage() override;

    Json default_config() const override;

    void show_continue_button(bool show);
    bool is_loading() const { return loading_; }

    ComboBoxCard* project_type_card() const { return project_type_; }
    FolderDropCard* folder_card() const { return folder_; }
    ActionCard* continue_card() const { return continue_; }
    // The busy tip of the last load (null once it has gone).
    LoadStateTip* load_tip() const { return tip_; }

Q_SIGNALS:
    // A project was loaded and is now the session's current one.
    void folder_selected(const QString& project_name, const QString& mode);
    // From the loader thread to the interface thread.
    void load_succeeded(const QString& project_name, const QString& mode);
    void load_failed(const QString& message);

private:
    void start_load(const QString& mode);
    // Runs on the loader thread; `type` is the project type to read a new project with.
    void load(const std::string& mode, const std::string& type);
    // Logs the failure being handled and reports it to the interface thread.
    void report_failure(const std::string& reason);
    void on_load_succeeded(const QString& project_name, const QString& mode);
    void on_load_failed(const QString& message);
    void set_cards_enabled(bool enabled);
    void log_project() const;

    const std::vector<std::string> project_types_;
    ProjectSession& session_;
    ComboBoxCard* project_type_;
    FolderDropCard* folder_;
    ActionCard* continue_;
    QPointer<LoadStateTip> tip_;
    bool loading_ = false;
    std::jthread loader_;
};

} // namespace lirane::ui
