#include "sales/reader_routing_ui.h"

#include "sales/barcode_reader_ui.h"
#include "sales/reader_ticks.h"
#include "ui/forms_ui.h"

#include <QCheckBox>
#include <QLineEdit>

namespace bv::sales {

using ui::Forms;

bool readerComboTicked() {
    if (Forms::exists<Form19>())
        if (auto* combo = Forms::get<Form19>().findChild<QCheckBox*>(QStringLiteral("Check1")))
            return combo->isChecked();
    return storedReaderTick(ReaderTick::Combo);
}

void showReaderWindow(bool emptyEntry) {
    auto& r = Forms::get<Form19>();
    if (emptyEntry) r.BarcodeEntry()->clear();
    Forms::show(r);
    r.repaint();
}

void closeReaderWindow() {
    Forms::unload<Form19>();
}

} // namespace bv::sales
