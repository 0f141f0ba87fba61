/*
 * Builds the read-only card page in its constructor, which takes one of two routes: a centred
 * label when there are no rows, or a table view with its model and card delegate. The other
 * methods tell the two apart by whether the view pointer is null.
 */
#include "UserInterface/Table/TextViewPage.h"

#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

#include "UserInterface/Table/FileTableView.h"
#include "UserInterface/Table/TextCardDelegate.h"
#include "UserInterface/Table/TextViewModel.h"
#include "UserInterface/Widget/Theme.h"

namespace lirane::ui {

TextViewPage::TextViewPage(std::vector<TextViewRow> rows, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    if (rows.empty()) {
        auto* empty = new QLabel("No Text", this);
        empty->setObjectName("textViewEmpty");
        empty->setAlignment(Qt::AlignCenter);
        layout->addWidget(empty);
        return;
    }

    view_ = new FileTableView(this);
    view_->setObjectName("textView");
    // Neither setModel() nor setItemDelegate() takes ownership, so both objects are made children
    // of the view and die with it.
    view_->setModel(new TextViewModel(std::move(rows), view_));
    view_->setItemDelegate(new TextCardDelegate(view_));
    view_->horizontalHeader()->hide();
    // The single column follows the width of the view, and the cards wrap to that width.
    view_->horizontalHeader()->setStretchLastSection(true);
    view_->verticalHeader()->hide();
    view_->setShowGrid(false);
    view_->setWordWrap(true);
    view_->setSelectionMode(QAbstractItemView::NoSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(view_);
    // The delegate reads the palette as it paints, so a repaint is enough to recolour the cards.
    // The viewport is the target because an item view draws its rows there.
    connect(&theme_manager(), &ThemeManager::theme_changed, view_->viewport(),
            qOverload<>(&QWidget::update));
}

int TextViewPage::row_count() const {
    return view_ != nullptr ? view_->model()->rowCount() : 0;
}

} // namespace lirane::ui
