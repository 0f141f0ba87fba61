#pragma once

#include <QIcon>

#include "UserInterface/Widget/SettingCard.h"

class QMimeData;
class QPushButton;

namespace lirane::ui {

// A setting changed through a button (a folder chooser, an editor dialog). With a drop
// callback the card also takes a folder dragged onto it from the file manager.
class PushButtonCard : public SettingCard {
    Q_OBJECT
public:
    using Init = std::function<void(PushButtonCard*)>;
    using Clicked = std::function<void(PushButtonCard*)>;
    using DropCallback = std::function<void(PushButtonCard*, const QString&)>;

    PushButtonCard(const QString& title, const QString& description, Init init = {},
                   Clicked clicked = {}, DropCallback drop_callback = {},
                   QWidget* parent = nullptr);

    // The button's text and icon (it has none until set).
    void set_text(const QString& text);
    void set_icon(const QIcon& icon);

    QPushButton* button() const { return button_; }

    // The first local folder among the drag's URLs, or an empty text when the drag carries no
    // text and URLs or no folder.
    static QString dropped_folder(const QMimeData* mime);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QPushButton* button_;
    DropCallback drop_callback_;
};

} // namespace lirane::ui
