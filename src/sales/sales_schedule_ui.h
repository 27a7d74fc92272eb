// The sales schedule "Sales Schedule". A stand-in until the line posting is
// built: created disabled, its two buttons hidden until the price computer
// shows them.
#pragma once

#include "ui/forms_ui.h"

class QPushButton;

namespace bv::sales {

class Form56 : public ui::FormBase {
    Q_OBJECT
public:
    Form56();
    QPushButton* Command1 = nullptr;  // "<< &Stock [Enter]"
    QPushButton* Command83 = nullptr; // "&Done [F12]"
};

} // namespace bv::sales
