// A list box of many values (a field's value list: every item name of the
// stock file, every surname of the register). The view draws from the value
// list itself, shared, not copied: filling it with 50,000 values makes no
// list item and no string, and a row's text is made when it is drawn; rows
// are numbered as in the list given.
#pragma once

#include "data/value_list.h"

#include <QListView>

namespace bv::ui {

class ValueListModel;

class ValueListView : public QListView {
    Q_OBJECT
public:
    explicit ValueListView(QWidget* parent = nullptr);

    // Shows `values` in their order; nothing is current or selected after.
    void setValues(const data::ValueList& values);
    void clear() { setValues({}); }
    int count() const;
    QString text(int row) const;

    // -1 for none.
    int currentRow() const;
    // Makes the row current and selects it alone; -1 leaves no row current.
    void setCurrentRow(int row);
    // The current row's value; a null QString when no row is current.
    QString currentText() const;
    bool hasSelection() const;
    void scrollToRow(int row, ScrollHint hint = EnsureVisible);

signals:
    void currentRowChanged(int row);
    // The selection changed, by the mouse, the keys or the program.
    void selectedChanged();

private:
    ValueListModel* model_;
};

} // namespace bv::ui
