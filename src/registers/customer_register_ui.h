// The customer register "Customer Register". A stand-in until the register
// is built; the windows that open it show it and wait for its OK or Cancel.
#pragma once

#include "ui/forms_ui.h"

namespace bv::registers {

class Form11 : public ui::FormBase {
    Q_OBJECT
public:
    Form11();
};

} // namespace bv::registers
