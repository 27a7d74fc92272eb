// The price computer "Price Computer". A stand-in until the line posting is
// built: it holds the controls the sales screen already uses.
#pragma once

#include "ui/forms_ui.h"

class QLineEdit;
class QPushButton;

namespace bv::sales {

class Form55 : public ui::FormBase {
    Q_OBJECT
public:
    Form55();
    QLineEdit* Text1 = nullptr; // LineQuantity
    QLineEdit* LineQuantity() const { return Text1; }
    QPushButton* CustomerButton = nullptr; // "Customer"
    QPushButton* BackButton = nullptr;     // "<< &Back"
};

} // namespace bv::sales
