#include "sales/done_handover_ui.h"

#include "checkout/charge_summary_ui.h"
#include "core/state.h"
#include "sales/barcode_reader_ui.h"
#include "sales/price_computer_ui.h"
#include "sales/ref_number.h"
#include "sales/sales_schedule_ui.h"
#include "sales/sales_screen_ui.h"
#include "ui/window_support_ui.h"

#include <QLineEdit>
#include <QPushButton>

namespace bv::sales {

using core::DoneMember;
using ui::Forms;

void runDoneHandOver(DoneMember member) {
    core::AppState& s = core::state();
    // Done is one of the points that take the sale's serial number when
    // nothing took it yet; the commit refuses a sale without one.
    takeRefNumber();
    core::applyDoneHandOver(s, member);
    if (member == DoneMember::SalesScreen || member == DoneMember::Reader) Forms::unload<Form19>();
    Forms::get<Form1>().ScannerOffIcon()->show();

    auto& pc = Forms::get<Form55>();
    pc.LineQuantity()->setText(QStringLiteral("0"));
    pc.CustomerButton->setEnabled(false);
    pc.BackButton->hide();

    auto& cs = Forms::get<checkout::Form17>();
    cs.GrossInclTaxIn()->setText(s.totals.SaleGrossInclTax);
    cs.GrossExclTaxIn()->setText(s.totals.SaleGrossExclTax);
    if (member == DoneMember::SalesScreen || member == DoneMember::Reader) Forms::show<Form56>();
    Forms::show(cs);
    cs.repaint();
    cs.DCAgainAfterActivation();
    cs.CashTendered()->setFocus();
    cs.CashTendered()->selectAll();
    if (member == DoneMember::Schedule) Forms::hide(Forms::get<Form1>());
}

} // namespace bv::sales
