// The calculator "Calculator". A stand-in until it is built.
#pragma once

#include "ui/forms_ui.h"

namespace bv::sales {

class Calculator : public ui::FormBase {
    Q_OBJECT
public:
    Calculator();
};

} // namespace bv::sales
