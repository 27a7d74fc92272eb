#include "checkout/checkout_state.h"

#include "core/state.h"

namespace bv::checkout {

SaleLinks saleLinks(core::AppState& s) {
    SaleLinks l;
    l.SaleTypeCode = &s.sale.SaleTypeCode;
    l.SaleDetailsText = &s.sale.SaleDetailsText;
    l.TitlesEdited = &s.sale.TitlesEdited;
    l.CustomerSelectCancelled = &s.sale.CustomerSelectCancelled;
    l.ChargeSummaryReady = &s.flags.ChargeSummaryReady;
    l.CalculatorCaller = &s.flags.CalculatorCaller;
    l.CustomerPrefix = &s.sale.CustomerPrefix;
    l.PrintCustomerDetails = &s.sale.PrintCustomerDetails;
    return l;
}

bool jobCostingLogin(const core::AppState& s) {
    return s.sale.SaleTypeCode == kJobCostingCode;
}

} // namespace bv::checkout
