/*
 * Serves the text view's rows as a flat, read-only, one-column table, giving each row's texts to
 * the card delegate as one string list.
 */
#include "UserInterface/Table/TextViewModel.h"

namespace lirane::ui {

QStringList TextViewRow::shown_texts() const {
    // The source goes in even when empty, so the list has at least one entry and the delegate's
    // count of gaps never turns negative.
    QStringList texts{source};
    if (!translation.isEmpty()) {
        texts << translation;
    }
    if (!polish.isEmpty()) {
        texts << polish;
    }
    return texts;
}

TextViewModel::TextViewModel(std::vector<TextViewRow> rows, QObject* parent)
    : QAbstractTableModel(parent), rows_(std::move(rows)) {}

int TextViewModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells have no children in a table.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TextViewModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 1;
}

QVariant TextViewModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    return rows_[static_cast<std::size_t>(index.row())].shown_texts();
}

} // namespace lirane::ui
