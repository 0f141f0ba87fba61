#pragma once

#include <QTableView>
#include <QTimer>
#include <vector>

namespace lirane::ui {

// A table view for files of any length. Rows fit their word-wrapped texts, but only the rows
// that come into view are measured: sizing a hundred thousand rows to their contents up front
// would lay out every text of the file before the first paint. A row is measured again after
// its texts or the column widths change. While rows above the first row already on screen
// grow or shrink, the view keeps that row where it was, so scrolling up never jumps.
class FileTableView : public QTableView {
    Q_OBJECT
public:
    explicit FileTableView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;

    // Measures the rows in view that are not measured yet (normally done by the view itself
    // on scrolling, resizing and changes).
    void fit_visible_rows();
    bool is_row_fitted(int row) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void forget_rows(int first, int last);
    void forget_all_rows();
    void schedule_fit();

    std::vector<bool> fitted_;
    bool fitting_ = false;
    QTimer fit_timer_;
};

} // namespace lirane::ui
