// The non-inventory item window. A stand-in until it is built.
#pragma once

#include "ui/forms_ui.h"

namespace bv::sales {

class Form15 : public ui::FormBase {
    Q_OBJECT
public:
    Form15();
};

} // namespace bv::sales
