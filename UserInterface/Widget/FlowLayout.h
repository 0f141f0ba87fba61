#pragma once

#include <QLayout>
#include <QList>

namespace lirane::ui {

// Lays its widgets out left to right and wraps to a new line when the next one does not fit,
// like words in a paragraph. Moves are immediate (no animation), so a resize never leaves
// widgets half-way.
class FlowLayout : public QLayout {
    Q_OBJECT
public:
    explicit FlowLayout(QWidget* parent = nullptr, int spacing = 8);
    ~FlowLayout() override;

    void set_horizontal_spacing(int spacing) { horizontal_spacing_ = spacing; }
    void set_vertical_spacing(int spacing) { vertical_spacing_ = spacing; }
    int horizontal_spacing() const { return horizontal_spacing_; }
    int vertical_spacing() const { return vertical_spacing_; }

    // Removes every widget from the layout without deleting it; the caller owns them now
    // (they stay children of the layout's widget until re-parented).
    QList<QWidget*> take_all_widgets();

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places the items inside `rect` (or only measures when `apply` is false) and returns the
    // height used.
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> items_;
    int horizontal_spacing_;
    int vertical_spacing_;
};

} // namespace lirane::ui
