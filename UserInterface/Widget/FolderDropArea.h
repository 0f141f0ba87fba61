#pragma once

#include <QList>
#include <QUrl>
#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace lirane::ui {

// One group of formats the drop area notes: its heading (an interface text, translated when
// shown) and the badges of its formats.
struct FormatNote {
    QString heading;
    QStringList badges;
};

// The body of the folder drop card: notes on the formats the program reads, the current
// path, and two buttons. A folder or files dragged from the file manager, or a folder picked
// in the chooser, become the new path.
class FolderDropArea : public QWidget {
    Q_OBJECT
public:
    explicit FolderDropArea(QWidget* parent = nullptr);

    // The groups of formats the program reads, shown above the path, replacing any shown.
    void set_format_notes(const QList<FormatNote>& notes);

    // Shows the path (and keeps it) without signalling.
    void set_path(const QString& path);
    const QString& path() const { return path_; }
    QString path_text() const;

    // Takes a path as the user's choice: shows it and signals path_changed.
    void take_path(const QString& path);

    // What a drop of these URLs means: the only existing local path, or with several the
    // folder holding the first of them; empty when none of them exists.
    static QString resolve_drop(const QList<QUrl>& urls);
    // The path as the label shows it: a long one loses its start so its end stays readable.
    static QString shorten_for_display(const QString& path);

    bool is_drag_over() const { return drag_over_; }

Q_SIGNALS:
    void path_changed(const QString& path);

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void choose_folder();
    void read_again();
    void set_drag_over(bool over);

    QString path_;
    QHBoxLayout* notes_row_;
    QLabel* path_label_;
    bool drag_over_ = false;
};

} // namespace lirane::ui
