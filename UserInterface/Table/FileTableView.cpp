#include "UserInterface/Table/FileTableView.h"

#include <QHeaderView>
#include <QScrollBar>
#include <algorithm>

namespace lirane::ui {

namespace {

// Rows that grow push others out of view and rows that shrink pull others in; a few rounds
// settle any screen.
constexpr int MAX_FIT_ROUNDS = 8;

} // namespace

FileTableView::FileTableView(QWidget* parent) : QTableView(parent) {
    setVerticalScrollMode(ScrollPerPixel);
    setHorizontalScrollMode(ScrollPerPixel);
    fit_timer_.setSingleShot(true);
    fit_timer_.setInterval(0);
    connect(&fit_timer_, &QTimer::timeout, this, &FileTableView::fit_visible_rows);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &FileTableView::fit_visible_rows);
    // New column widths change every row's wrapping; dragging a column sends many of these.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        forget_all_rows();
        schedule_fit();
    });
}

void FileTableView::setModel(QAbstractItemModel* model) {
    if (this->model() != nullptr) {
        disconnect(this->model(), nullptr, this, nullptr);
    }
    QTableView::setModel(model);
    forget_all_rows();
    if (model == nullptr) {
        return;
    }
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& top_left, const QModelIndex& bottom_right) {
                forget_rows(top_left.row(), bottom_right.row());
                schedule_fit();
            });
    // The view's own row sections follow these; the measurements start over.
    const auto start_over = [this] {
        forget_all_rows();
        schedule_fit();
    };
    connect(model, &QAbstractItemModel::modelReset, this, start_over);
    connect(model, &QAbstractItemModel::layoutChanged, this, start_over);
    connect(model, &QAbstractItemModel::rowsInserted, this, start_over);
    connect(model, &QAbstractItemModel::rowsRemoved, this, start_over);
    schedule_fit();
}

bool FileTableView::is_row_fitted(int row) const {
    return row >= 0 && static_cast<std::size_t>(row) < fitted_.size() && fitted_[row];
}

void FileTableView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    fit_visible_rows();
}

void FileTableView::forget_rows(int first, int last) {
    const int end = std::min(last, static_cast<int>(fitted_.size()) - 1);
    for (int row = std::max(first, 0); row <= end; ++row) {
        fitted_[row] = false;
    }
}

void FileTableView::forget_all_rows() {
    const int rows = model() != nullptr ? model()->rowCount(rootIndex()) : 0;
    fitted_.assign(static_cast<std::size_t>(rows), false);
}

void FileTableView::schedule_fit() {
    fit_timer_.start();
}

void FileTableView::fit_visible_rows() {
    const int height = viewport()->height();
    if (fitting_ || model() == nullptr || fitted_.empty() || height <= 0) {
        return;
    }
    fitting_ = true;
    const int row_count = static_cast<int>(fitted_.size());
    QHeaderView* rows = verticalHeader();
    QScrollBar* bar = verticalScrollBar();
    for (int round = 0; round < MAX_FIT_ROUNDS; ++round) {
        // A view scrolled to the end stays there (the End key, a thumb dragged down).
        const bool at_end = bar->value() > 0 && bar->value() == bar->maximum();
        const int first = rowAt(0);
        if (first < 0) {
            break;
        }
        const int first_y = rowViewportPosition(first);
        int anchor = -1;
        for (int row = first, y = first_y; row < row_count && y < height && anchor < 0; ++row) {
            anchor = fitted_[row] ? row : -1;
            y += rows->sectionSize(row);
        }
        const int anchor_y = anchor >= 0 ? rowViewportPosition(anchor) : 0;
        // Walks down with each row at its measured height, so only rows that end up in view
        // are measured, however tall they turn out.
        bool measured = false;
        bool resized = false;
        for (int row = first, y = first_y; row < row_count && y < height; ++row) {
            if (!fitted_[row]) {
                fitted_[row] = true;
                measured = true;
                const int hint = sizeHintForRow(row);
                if (hint > 0 && hint != rows->sectionSize(row)) {
                    rows->resizeSection(row, hint);
                    resized = true;
                }
            }
            y += rows->sectionSize(row);
        }
        if (!measured) {
            break;
        }
        if (resized) {
            updateGeometries();
            if (at_end) {
                bar->setValue(bar->maximum());
            } else if (anchor >= 0) {
                bar->setValue(bar->value() + rowViewportPosition(anchor) - anchor_y);
            }
            viewport()->update();
        }
    }
    fitting_ = false;
}

} // namespace lirane::ui
