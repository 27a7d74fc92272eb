// The till balance "Till Balance". A stand-in until it is built.
#pragma once

#include "ui/forms_ui.h"

namespace bv::checkout {

class Form18 : public ui::FormBase {
    Q_OBJECT
public:
    Form18();
};

} // namespace bv::checkout
