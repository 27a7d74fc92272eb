#include "ui/value_list_view_ui.h"

#include <QAbstractListModel>
#include <QItemSelectionModel>

namespace bv::ui {

class ValueListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void setValues(const data::ValueList& values) {
        beginResetModel();
        values_ = values;
        endResetModel();
    }
    const data::ValueList& values() const { return values_; }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : values_.size();
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= values_.size() ||
            (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        return values_.at(index.row());
    }

private:
    data::ValueList values_;
};

ValueListView::ValueListView(QWidget* parent)
    : QListView(parent), model_(new ValueListModel(this)) {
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

void ValueListView::setValues(const data::ValueList& values) {
    model_->setValues(values);
}

int ValueListView::count() const {
    return model_->rowCount();
}

QString ValueListView::text(int row) const {
    return row >= 0 && row < count() ? model_->values().at(row) : QString();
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
