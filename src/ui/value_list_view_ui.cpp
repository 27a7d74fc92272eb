#include "ui/value_list_view_ui.h"

#include <QItemSelectionModel>
#include <QStringListModel>

namespace bv::ui {

ValueListView::ValueListView(QWidget* parent)
    : QListView(parent), model_(new QStringListModel(this)) {
    setModel(model_);
    // Every row has one height: the view lays out 50,000 rows at once.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                emit currentRowChanged(current.isValid() ? current.row() : -1);
            });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { emit selectedChanged(); });
}

void ValueListView::setValues(const QStringList& values) {
    model_->setStringList(values);
}

int ValueListView::count() const {
    return model_->rowCount();
}

QString ValueListView::text(int row) const {
    return model_->data(model_->index(row), Qt::DisplayRole).toString();
}

int ValueListView::currentRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void ValueListView::setCurrentRow(int row) {
    if (row < 0 || row >= count()) {
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
        return;
    }
    selectionModel()->setCurrentIndex(model_->index(row), QItemSelectionModel::ClearAndSelect);
}

QString ValueListView::currentText() const {
    const int row = currentRow();
    return row < 0 ? QString() : text(row);
}

bool ValueListView::hasSelection() const {
    return selectionModel()->hasSelection();
}

void ValueListView::scrollToRow(int row, ScrollHint hint) {
    if (row >= 0 && row < count()) scrollTo(model_->index(row), hint);
}

} // namespace bv::ui
