// The barcode reader "Barcode Reader & Settings". A stand-in until the
// reader is built: it holds the entry box the sales screen empties.
#pragma once

#include "ui/forms_ui.h"

class QLineEdit;

namespace bv::sales {

class Form19 : public ui::FormBase {
    Q_OBJECT
public:
    Form19();
    QLineEdit* Text3 = nullptr; // BarcodeEntry
    QLineEdit* BarcodeEntry() const { return Text3; }
};

} // namespace bv::sales
