#include "stock/stock_window_ui.h"

#include "sales/group_titles_ui.h"
#include "ui/standin_layout_ui.h"

#include <QComboBox>

namespace bv::stock {

Form60::Form60() {
    ui::standin::titled(this, QStringLiteral("Inventory (Stock) Database"));
    GroupCombo = new QComboBox(this);
    GroupCombo->setEditable(true);
    layout()->addWidget(GroupCombo);
}

void Form60::Form_Load() {
    GroupCombo->addItems(ui::Forms::get<sales::Form2>().titles());
}

} // namespace bv::stock
