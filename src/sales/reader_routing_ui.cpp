#include "sales/reader_routing_ui.h"

#include "data/data_files.h"
#include "sales/barcode_reader.h"
#include "sales/barcode_reader_ui.h"
#include "ui/forms_ui.h"

#include <QCheckBox>
#include <QLineEdit>

namespace bv::sales {

using ui::Forms;

bool readerComboTicked() {
    if (Forms::exists<Form19>()) return Forms::get<Form19>().ComboSelect()->isChecked();
    try {
        return readReaderTick(*data::openLocalFile(QStringLiteral("Constant.mdb")),
                              ReaderTick::ComboSelect);
    } catch (const platform::DbError&) {
        // Unticked, as a tick that cannot be read shows.
        return false;
    }
}

void showReaderWindow(bool emptyEntry) {
    auto& r = Forms::get<Form19>();
    if (emptyEntry) r.BarcodeEntry()->clear();
    Forms::show(r);
    r.repaint();
}

void hideReaderWindow() {
    if (Forms::exists<Form19>()) Forms::hide(Forms::get<Form19>());
}

void closeReaderWindow() {
    Forms::unload<Form19>();
}

} // namespace bv::sales
