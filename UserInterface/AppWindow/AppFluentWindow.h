#pragma once

#include <QCloseEvent>
#include <string>

#include "Base/Base.h"
#include "UserInterface/Widget/FluentWindow.h"

namespace lirane {
class PluginManager;
class ProjectSession;
} // namespace lirane

namespace lirane::ui {

class EditViewPage;

// The one main window: navigation on the left, one page at a time on the right, the theme
// toggle, the update button and the close confirmation that shuts the application down.
class AppFluentWindow : public FluentWindow, public Base {
    Q_OBJECT
public:
    static constexpr const char* PROJECT_HOME_PAGE = "https://github.com/lirane-app/lirane";

    AppFluentWindow(std::string version, PluginManager& plugin_manager, ProjectSession& session,
                    QWidget* parent = nullptr);

    Json default_config() const override;

    void toggle_theme();
    void show_update_dialog();
    void check_for_updates();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void load_interface_language(const Json& config);
    void place_on_desktop();
    void add_navigation();
    template <class Page>
    void add_lazy_page(const char* route_key, FluentIcon icon, const QString& text,
                       NavigationPosition position = NavigationPosition::TOP,
                       QWidget* parent_page = nullptr);

    std::string version_;
    PluginManager& plugin_manager_;
    ProjectSession& session_;
    QAbstractButton* update_button_ = nullptr;
    EditViewPage* edit_view_page_ = nullptr;
};

} // namespace lirane::ui
