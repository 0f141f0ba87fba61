#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>

namespace lirane::ui {

// A small paper note with a folded top-right corner, listing a family of file formats on the
// folder drop area. Its colours are fixed (pastel paper, black ink) in both themes.
class NoteBlock : public QWidget {
    Q_OBJECT
public:
    NoteBlock(const QStringList& lines, const QColor& color, QWidget* parent = nullptr);

    static constexpr int MIN_HEIGHT = 120;

    const QStringList& lines() const { return lines_; }
    // The height that shows every line: at least MIN_HEIGHT.
    int needed_height() const;

    QSize sizeHint() const override { return minimumSizeHint(); }
    QSize minimumSizeHint() const override { return {95, MIN_HEIGHT}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList lines_;
    QColor color_;
};

} // namespace lirane::ui
