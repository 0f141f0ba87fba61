/*
 * Lets the user name an input path by dropping it, picking a folder or asking for the current one
 * again. These three ways end in take_path, which stores and shows the path and then signals it,
 * while set_path does the same silently for callers that restore a value. URLs from a drag pass
 * through one filter both on entry and on drop, so the highlight and the result follow the same
 * rule. The full path is kept in path_; the label holds only a shortened form.
 */
#include "UserInterface/Widget/FolderDropArea.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariant>
#include <algorithm>

#include "UserInterface/Widget/FluentIcon.h"
#include "UserInterface/Widget/NoteBlock.h"
#include "UserInterface/Widget/Theme.h"

namespace lirane::ui {

namespace {

// Longer paths lose their start; the end (the folder's own name) matters most.
constexpr int SHORTEN_FROM = 50;
// With the three dots this makes 50 characters, the length at which shortening starts, so the
// result is never longer than the path it replaces.
constexpr int KEPT_TAIL = 47;

// The colour of a group's note; groups the table does not know take the first.
QColor note_color(const QString& heading) {
    // The table is matched against the untranslated heading, so callers must pass the source text
    // and not its translation. It is built once, on the first call.
    static const QList<std::pair<QString, QColor>> colors = {
        {"书籍", QColor("#AED6F1")},     {"文档", QColor("#A9DFBF")},
        {"字幕", QColor("#FAD7A0")},     {"游戏", QColor("#AFEEEE")},
        {"数据文件", QColor("#F08080")}, {"复杂文档", QColor("#E6E6FA")},
        {"工程文件", QColor("#FFFACD")},
    };
    for (const auto& [known, color] : colors)
        if (known == heading)
            return color;
    return colors.front().second;
}

// Keeps the order of the URLs, which resolve_drop depends on when it takes the first. Web links
// and paths that no longer exist are dropped silently.
QStringList existing_local_paths(const QList<QUrl>& urls) {
    QStringList paths;
    for (const QUrl& url : urls) {
        // Clean: a folder URL may end in "/", which would make it its own parent below.
        const QString path = QDir::cleanPath(url.toLocalFile());
        if (url.isLocalFile() && QFileInfo::exists(path))
            paths.append(path);
    }
    return paths;
}

QPushButton* primary_button(FluentIcon icon, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(fluent_icon(icon, Qt::white), text, parent);
    button->setProperty("primary", true);
    button->setMinimumHeight(32);
    return button;
}

} // namespace

// The label shows its placeholder until a path is set, and until then the read button does
// nothing, because read_again ignores an empty path.
FolderDropArea::FolderDropArea(QWidget* parent)
    : QWidget(parent), notes_row_(new QHBoxLayout), path_label_(new QLabel("NO PATH", this)) {
    setAcceptDrops(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(12);

    notes_row_->setSpacing(10);
    layout->addLayout(notes_row_);
    layout->addStretch(1);

    path_label_->setObjectName("folderDropPath");
    path_label_->setAlignment(Qt::AlignCenter);
    layout->addWidget(path_label_);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch(1);
    auto* read = primary_button(FluentIcon::PLAY, tr_ui("直接读取"), this);
    auto* choose = primary_button(FluentIcon::FOLDER, tr_ui("拖拽/选择输入文件夹"), this);
    buttons->addWidget(read);
    buttons->addWidget(choose);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    connect(read, &QPushButton::clicked, this, &FolderDropArea::read_again);
    connect(choose, &QPushButton::clicked, this, &FolderDropArea::choose_folder);
}

// A path of 49 characters comes back whole. One of 60 loses its first 13 and shows as three dots
// plus the last 47, 50 in all.
QString FolderDropArea::shorten_for_display(const QString& path) {
    // Counted in characters, not UTF-16 units, so a path is never cut inside a character.
    const QVector<uint> characters = path.toUcs4();
    if (characters.size() < SHORTEN_FROM)
        return path;
    return "..." +
           QString::fromUcs4(characters.constData() + characters.size() - KEPT_TAIL, KEPT_TAIL);
}

// Only existing paths are counted, so three URLs of which one exists give that path itself, be it
// a file or a folder. Dropping C:/books/a.txt and C:/books/b.txt gives C:/books; the others are
// not checked for sharing that folder.
QString FolderDropArea::resolve_drop(const QList<QUrl>& urls) {
    const QStringList paths = existing_local_paths(urls);
    if (paths.isEmpty())
        return {};
    if (paths.size() == 1)
        return paths.first();
    return QFileInfo(paths.first()).absolutePath();
}

QString FolderDropArea::path_text() const {
    return path_label_->text();
}

void FolderDropArea::set_format_notes(const QList<FormatNote>& notes) {
    // takeAt hands over the layout item but not the widget it holds, so both are deleted here. It
    // returns null once the row is empty, which ends the loop.
    while (QLayoutItem* item = notes_row_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    QList<NoteBlock*> blocks;
    int height = NoteBlock::MIN_HEIGHT;
    // Two passes are needed: the common height is known only after each note has been built and
    // measured, and it never falls below MIN_HEIGHT.
    for (const FormatNote& note : notes) {
        blocks.append(
            new NoteBlock(QStringList{tr_ui(note.heading.toUtf8().constData())} + note.badges,
                          note_color(note.heading), this));
        height = std::max(height, blocks.back()->needed_height());
    }
    // One height for the row: the tallest note's.
    for (NoteBlock* block : blocks) {
        block->setFixedHeight(height);
        notes_row_->addWidget(block);
    }
}

// The tooltip carries the full path, since the label may have lost its start. Text read back
// through path_text() is for display and cannot be used as a path.
void FolderDropArea::set_path(const QString& path) {
    path_ = path;
    path_label_->setText(tr_ui("当前路径") + ": " + shorten_for_display(path));
    path_label_->setToolTip(path);
}

void FolderDropArea::take_path(const QString& path) {
    set_path(path);
    Q_EMIT path_changed(path);
}

void FolderDropArea::choose_folder() {
    // The dialog opens at the current path and returns an empty string when cancelled, which
    // leaves the path as it was.
    const QString folder = QFileDialog::getExistingDirectory(this, tr_ui("选择文件夹"), path_);
    if (!folder.isEmpty())
        take_path(folder);
}

// Signals although the path has not changed, so that listeners load it once more.
void FolderDropArea::read_again() {
    if (!path_.isEmpty())
        take_path(path_);
}

void FolderDropArea::set_drag_over(bool over) {
    drag_over_ = over;
    update();
}

// Refusing here means that a drag with nothing usable never turns the border solid.
void FolderDropArea::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls() &&
        !existing_local_paths(event->mimeData()->urls()).isEmpty()) {
        event->acceptProposedAction();
        set_drag_over(true);
    } else {
        event->ignore();
    }
}

void FolderDropArea::dragLeaveEvent(QDragLeaveEvent* event) {
    set_drag_over(false);
    QWidget::dragLeaveEvent(event);
}

void FolderDropArea::dropEvent(QDropEvent* event) {
    // Qt sends no leave event after a drop, so the highlight has to be cleared here too, before
    // any return.
    set_drag_over(false);
    const QString path = resolve_drop(event->mimeData()->urls());
    // A file can vanish between the drag's entry and its drop, so the result is checked again.
    if (path.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    take_path(path);
}

void FolderDropArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(drag_over_ ? QColor("#aaaaff") : QColor("#AAAAAA"), 2,
             drag_over_ ? Qt::SolidLine : Qt::DashLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The pen is 2 wide and centred on the outline, so an inset of 1 keeps the whole stroke inside
    // the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 15, 15);
}

} // namespace lirane::ui
