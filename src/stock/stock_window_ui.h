// The stock window "Inventory (Stock) Database". A stand-in until the stock
// database is built: its group list is filled with the twenty titles when
// the window is created.
#pragma once

#include "ui/forms_ui.h"

class QComboBox;

namespace bv::stock {

class Form60 : public ui::FormBase {
    Q_OBJECT
public:
    Form60();
    void Form_Load() override;
    QComboBox* GroupCombo = nullptr;
};

} // namespace bv::stock
