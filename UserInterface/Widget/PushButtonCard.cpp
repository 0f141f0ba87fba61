/*
 * Puts a button on a setting card and optionally lets a folder be dropped there. The drag handlers
 * and the drop share dropped_folder, so a drag is accepted on the same test that later yields the
 * path.
 */
#include "UserInterface/Widget/PushButtonCard.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

namespace lirane::ui {

PushButtonCard::PushButtonCard(const QString& title, const QString& description, Init init,
                               Clicked clicked, DropCallback drop_callback, QWidget* parent)
    : SettingCard(title, description, parent), button_(new QPushButton(this)),
      drop_callback_(std::move(drop_callback)) {
    add_widget(button_);
    // Without a callback the card takes no drops at all.
    setAcceptDrops(static_cast<bool>(drop_callback_));
    // The adapter discards the button's checked flag. An empty callback is passed on as an empty
    // function, because a lambda around it would throw when called.
    finish(this, init, button_, &QPushButton::clicked,
           clicked ? std::function<void(PushButtonCard*, bool)>(
                         [clicked](PushButtonCard* card, bool) { clicked(card); })
                   : std::function<void(PushButtonCard*, bool)>());
}

void PushButtonCard::set_text(const QString& text) {
    button_->setText(text);
}

void PushButtonCard::set_icon(const QIcon& icon) {
    button_->setIcon(icon);
}

QString PushButtonCard::dropped_folder(const QMimeData* mime) {
    if (!mime || !mime->hasText() || !mime->hasUrls())
        return {};
    // Files and remote URLs are skipped: a file followed by two folders yields the first folder.
    for (const QUrl& url : mime->urls()) {
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isDir())
            return QDir::cleanPath(url.toLocalFile());
    }
    return {};
}

void PushButtonCard::dragEnterEvent(QDragEnterEvent* event) {
    if (!dropped_folder(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void PushButtonCard::dragMoveEvent(QDragMoveEvent* event) {
    if (!dropped_folder(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void PushButtonCard::dropEvent(QDropEvent* event) {
    const QString folder = dropped_folder(event->mimeData());
    if (folder.isEmpty() || !drop_callback_) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    drop_callback_(this, folder);
}

} // namespace lirane::ui
