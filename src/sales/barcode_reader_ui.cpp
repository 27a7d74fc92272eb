#include "sales/barcode_reader_ui.h"

#include "ui/standin_layout_ui.h"

namespace bv::sales {

using namespace ui::standin;

Form19::Form19() {
    titled(this, QStringLiteral("Barcode Reader & Settings"));
    Text3 = box(this);
    Text3->setMaxLength(30);
}

} // namespace bv::sales
