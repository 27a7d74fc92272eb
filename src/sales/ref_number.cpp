#include "sales/ref_number.h"

#include "core/till_interlock.h"
#include "data/data_files.h"
#include "platform/dialogs.h"
#include "settings/settings_store.h"

namespace bv::sales {

namespace {

RefNumberResult failed(const QString& why) {
    RefNumberResult r;
    r.message = QStringLiteral("The sale's serial number could not be taken from the shared "
                               "record (Prefs.mdb): %1 The sale cannot be completed without a "
                               "serial number; the till tries again at the next line, at Done "
                               "and at the checkout.")
                    .arg(why);
    r.title = QStringLiteral("Serial No Not Available");
    return r;
}

} // namespace

RefNumberResult ensureRefNumber(core::SaleHeader& sale, data::MultiUserInterlock& interlock) {
    if (sale.RefNumberAllocated) return {true, {}, {}};
    qint64 taken = 0;
    try {
        taken = interlock.AllocateRefNumber();
    } catch (const platform::DbError& e) {
        return failed(e.message());
    }
    sale.CurrentRefNumber = static_cast<std::int32_t>(taken);
    sale.PrevRefNumber = static_cast<std::int32_t>(taken - 1);
    sale.RefNumberAllocated = true;
    return {true, {}, {}};
}

RefNumberResult ensureRefNumber() {
    core::SaleHeader& sale = core::state().sale;
    if (sale.RefNumberAllocated) return {true, {}, {}};
    try {
        auto global =
            data::openDataFile(data::MovableFile::Prefs, settings::settings().localPaths());
        return ensureRefNumber(sale, core::tillInterlock(global));
    } catch (const platform::DbError& e) {
        return failed(e.message());
    }
}

bool takeRefNumber() {
    const RefNumberResult r = ensureRefNumber();
    if (!r.ok) platform::MsgBox(r.message, platform::MsgIcon::Warning, r.title);
    return r.ok;
}

} // namespace bv::sales
