#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "UserInterface/Table/TextViewPage.h"

namespace lirane::ui {

// The rows of the text view, one column; each row's display data is the list of texts its
// card shows.
class TextViewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TextViewModel(std::vector<TextViewRow> rows, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::vector<TextViewRow> rows_;
};

} // namespace lirane::ui
