// Where the checkout's models meet the run-time state: the shared values the
// charge summary reads and writes, and the mode of work of the present sale.
#pragma once

#include "checkout/charge_model.h"

namespace bv::core {
struct AppState;
}

namespace bv::checkout {

// The charge model's shared values, pointed at the run-time state.
SaleLinks saleLinks(core::AppState& s);

// The log-in chose Job Costing for this sale. Its one mark that no window
// changes during the sale is SaleTypeCode 4: the log-in OK sets 4 for Job
// Costing and 1 for Sales, and only a Job Costing sale's type choice sets 4.
// The commit asks this, not the type box's text.
bool jobCostingLogin(const core::AppState& s);

} // namespace bv::checkout
