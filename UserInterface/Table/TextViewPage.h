#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

namespace lirane::ui {

class FileTableView;

// One row of a file table as the text view shows it.
struct TextViewRow {
    QString row;
    QString source;
    QString translation;
    QString polish;

    // Top to bottom on its card: the source text, then the translation and the polished text
    // when they are not empty.
    QStringList shown_texts() const;
};

// The rows of a table as read-only cards. The cards are painted into a list view rather than
// built as widgets, and only the cards that come into view are measured, so the text view of
// a file of any length opens at once and scrolls as smoothly as its table.
class TextViewPage : public QWidget {
    Q_OBJECT
public:
    explicit TextViewPage(std::vector<TextViewRow> rows, QWidget* parent = nullptr);

    int row_count() const;
    // The list of cards; null when there are no rows ("No Text" shows instead).
    FileTableView* card_view() const { return view_; }

private:
    FileTableView* view_ = nullptr;
};

} // namespace lirane::ui
