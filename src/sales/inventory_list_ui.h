// The inventory list "Inventory Items". A stand-in until it is built.
#pragma once

#include "ui/forms_ui.h"

namespace bv::sales {

class Form4 : public ui::FormBase {
    Q_OBJECT
public:
    Form4();
};

} // namespace bv::sales
