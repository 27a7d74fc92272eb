#include "stock/ticket_writer_ui.h"

#include "stock/stock_window_ui.h"
#include "ui/standin_layout_ui.h"
#include "ui/window_support_ui.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace bv::stock {

using ui::Forms;

Form9::Form9() {
    ui::standin::titled(this, QStringLiteral("Brevant Ticket Writer"));
    auto* notice = new QLabel(QStringLiteral("The ticket writer is not built yet: no labels or "
                                             "tickets can be printed. The item handed over from "
                                             "the stock database is shown below."),
                              this);
    notice->setWordWrap(true);
    layout()->addWidget(notice);
    auto box = [this](const char* name) {
        QLineEdit* b = ui::standin::box(this);
        b->setObjectName(QLatin1String(name));
        b->setReadOnly(true);
        return b;
    };
    Text1 = box("Text1");
    Text2 = box("Text2");
    Text4 = box("Text4");
    Text9 = box("Text9");
    Text10 = box("Text10");
    Text11 = box("Text11");
    Text12 = box("Text12");
    Text5 = box("Text5");
    Check26 = new QCheckBox(QStringLiteral("Auto-fill?"), this);
    Check26->setObjectName(QStringLiteral("Check26"));
    layout()->addWidget(Check26);
    Command2 = ui::standin::button(this, QStringLiteral("&Close"));
    Command2->setObjectName(QStringLiteral("Command2"));
    connect(Command2, &QPushButton::clicked, this, &Form9::Command2_Click);
    keys_ = new ui::WindowKeys(this);
    keys_->setDefaultButton(Command2);
}

void Form9::Command2_Click() {
    if (Forms::exists<Form60>()) {
        Form60& stock = Forms::get<Form60>();
        stock.setEnabled(true);
        stock.update();
        stock.Text8->setFocus();
    }
    Forms::unload(*this);
}

} // namespace bv::stock
