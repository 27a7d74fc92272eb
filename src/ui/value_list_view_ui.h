// A list box of many values (a field's value list: every item name of the
// stock file, every surname of the register). The values sit in one string
// list model the view draws from, so filling it with 50,000 values costs a
// list copy, not 50,000 list items; rows are numbered as in the list given.
#pragma once

#include <QListView>
#include <QStringList>

class QStringListModel;

namespace bv::ui {

class ValueListView : public QListView {
    Q_OBJECT
public:
    explicit ValueListView(QWidget* parent = nullptr);

    // Shows `values` in their order; nothing is current or selected after.
    void setValues(const QStringList& values);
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
    QStringListModel* model_;
};

} // namespace bv::ui
