#pragma once

#include <QPointer>
#include <QWidget>
#include <map>
#include <string>

#include "Base/Base.h"

class QMenu;
class QPushButton;

namespace lirane::ui {

class APISettingDropArea;
class APITypeCard;
class DraggableAPIButton;

// The platforms: the built-in local and online ones from the preset, the user's own ones
// (made, renamed and deleted here), and the two drop areas that choose the platform of
// translation and of polishing. Each platform's menu opens its editors and tests its keys.
class PlatformPage : public QWidget, public Base {
    Q_OBJECT
public:
    static constexpr const char* LOCAL_TUTORIAL_URL =
        "https://github.com/lirane-app/lirane/wiki/Local-models";
    static constexpr int ASSIGNED_TOAST_MS = 3000;

    // `text` is the page's route key; toasts and dialogs open over `window`.
    PlatformPage(const QString& text, QWidget* window);

    Json default_config() const override;

    APITypeCard* local_card() const { return local_card_; }
    APITypeCard* online_card() const { return online_card_; }
    APITypeCard* custom_card() const { return custom_card_; }
    QPushButton* add_button() const { return add_button_; }
    APISettingDropArea* drop_area(const std::string& task) const;
    // The buttons of a group ("local", "online", "custom"), in their order.
    QList<DraggableAPIButton*> platform_buttons(const std::string& group) const;
    DraggableAPIButton* platform_button(const std::string& tag) const;

    // What the menu entries and buttons do.
    void add_platform();
    void rename_platform(const std::string& tag);
    void delete_platform(const std::string& tag);
    void assign_platform(const QString& task, const QString& tag);
    void test_platform(const std::string& tag);
    void edit_api(const std::string& tag);
    void edit_limits(const std::string& tag);
    void edit_args(const std::string& tag);

private:
    void build_cards();
    void fill_group(APITypeCard* card, const std::string& group, const Json& platforms);
    void rebuild_custom_card();
    QMenu* platform_menu(const std::string& tag, bool custom, QWidget* parent);
    void refresh_drop_areas();
    void show_test_result(const Json& result);
    QWidget* toast_parent() const;
    template <class Dialog>
    void open_dialog(const std::string& tag);

    QPointer<QWidget> window_;
    APITypeCard* local_card_ = nullptr;
    APITypeCard* online_card_ = nullptr;
    APITypeCard* custom_card_ = nullptr;
    QPushButton* add_button_ = nullptr;
    std::map<std::string, APISettingDropArea*> drop_areas_;
};

} // namespace lirane::ui
