// A sale rung up and paid on the charge summary, as the operator finishes
// one: where the window tests of a sale's prints start.
#pragma once

#include "checkout/charge_summary_ui.h"
#include "checkout/sale_fixture.h"
#include "checkout/window_input.h"
#include "core/flags.h"
#include "core/state.h"
#include "platform/dialogs.h"
#include "ui/forms_ui.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <vector>

namespace bv::test {

// Two of `item` (ten of it put in stock first) on sale `ref`, rung up by
// Ann at 1.50 each, for a sale of type `saleTypeCode`: the charge summary
// shown with its 3.00.
inline checkout::Form17& ringUpTwoOnTheChargeSummary(SaleFixture& sale, const QString& item,
                                                     int ref, int saleTypeCode) {
    sale.addItem(item, 10);
    sale.setRefNumber(ref);
    core::AppState& s = core::state();
    s.sale.CurrentRefNumber = ref;
    s.sale.RefNumberAllocated = true;
    s.sale.SaleTypeCode = saleTypeCode;
    s.session.CurrentUser = QStringLiteral("Ann");
    sale.postLines(ref, 1, item, 2);
    s.totals.RunningGrossIncl = 3.00;
    s.totals.RunningGrossExcl = 2.60;
    s.totals.SaleGrossInclTax = QStringLiteral("3.00");
    s.totals.SaleGrossExclTax = QStringLiteral("2.60");
    core::flags().ChargeSummaryReady = false;
    auto& cs = ui::Forms::get<checkout::Form17>();
    cs.GrossInclTaxIn()->setText(QStringLiteral("3.00"));
    cs.GrossExclTaxIn()->setText(QStringLiteral("2.60"));
    ui::Forms::show(cs);
    QCoreApplication::processEvents();
    return cs;
}

// OK pressed, the commit's "Continue?" answered Yes and the boxes after it
// with `more`.
inline void commitOnTheChargeSummary(checkout::Form17& cs, platform::DialogScript& dialogs,
                                     const std::vector<platform::MsgResult>& more) {
    dialogs.answer(platform::MsgResult::Yes);
    for (platform::MsgResult r : more)
        dialogs.answer(r);
    QTest::mouseClick(cs.Command3, Qt::LeftButton);
    QCoreApplication::processEvents();
}

// A cash sale of the two: 10.00 tendered and committed.
inline void sellTwoOnTheChargeSummary(SaleFixture& sale, platform::DialogScript& dialogs,
                                      const QString& item, int ref,
                                      const std::vector<platform::MsgResult>& more = {}) {
    auto& cs = ringUpTwoOnTheChargeSummary(sale, item, ref, 1);
    typeInto(cs.CashTendered(), QStringLiteral("10"));
    commitOnTheChargeSummary(cs, dialogs, more);
}

// A quotation of the two, as after a Job Costing log-in: committed with
// nothing tendered.
inline void quoteTwoOnTheChargeSummary(SaleFixture& sale, platform::DialogScript& dialogs,
                                       const QString& item, int ref,
                                       const std::vector<platform::MsgResult>& more = {}) {
    auto& cs = ringUpTwoOnTheChargeSummary(sale, item, ref, 4);
    commitOnTheChargeSummary(cs, dialogs, more);
}

} // namespace bv::test
