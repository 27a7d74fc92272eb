// The customer register's OK and Cancel: choosing the customer of the sale
// in progress, or dropping any, and returning to the window that opened the
// register. The run-time state they write lives in core (SaleHeader's
// CustomerChoice, CustomerPrefix, PrintCustomerDetails,
// CustomerStandardDiscount, the opener flags); the windows they enable, show
// and hide are reached through ChoiceReturns, so the order of the steps and
// the routing of every opener are plain logic.
//
// Who opened the register (each sets its flags, then shows it):
//     maintenance hub    CustomersFromMaintenance, RegisterFromMaintenance
//     charge summary     RegisterFromCheckout ("C&ustomers", "Charge (Invoice)")
//     log-in, Job Costing   JobCostingMode (set by the log-in itself)
//     price computer     nothing
#pragma once

#include "core/state.h"

#include <QString>

namespace bv::registers {

// The other windows as OK and Cancel touch them. A window that is not
// loaded is passed over: each step may fail and the next one runs.
class ChoiceReturns {
public:
    virtual ~ChoiceReturns() = default;
    virtual void showAndEnableHub() = 0;
    virtual void enableSalesScreen() = 0;
    virtual void enableCheckout() = 0;
    // The price computer disabled itself to open the register; OK and Cancel
    // give it back.
    virtual void enablePriceComputer() = 0;
    // The sales screen's price columns by `priceGroup` (the four levels;
    // any other text leaves them) and the maintenance hub's level box.
    virtual void setPriceLevel(const QString& priceGroup) = 0;
    // The charge summary shows the run-time state as OK or Cancel left it
    // (CustomerPrefix, the "Print Customer details?" tick); its own
    // re-enabling rebuilds PaymentDetails from the prefix.
    virtual void checkoutCustomerChanged() = 0;
    // The log-in window's password box emptied, its user list unselected.
    virtual void clearLogIn() = 0;
    // The log-in window's "Job Costing" option is chosen.
    virtual bool jobCostingChosenAtLogIn() = 0;
    virtual void hideRegister() = 0;
};

// "Cust " + number + " " + surname + " " + company + ": ".
QString customerPrefix(const QString& custNo, const QString& surname, const QString& company);

// The discount calculator's standard discount: the leading number of the
// discount box as its shortest text ("12.50" -> "12.5", "" -> "0").
QString standardDiscountText(const QString& discountBox);

// OK: `shown` becomes the customer of the sale (the caller has checked that
// the register shows one), its price level the till's, and the register
// returns to its opener.
void chooseCustomer(core::AppState& s, const core::CustomerChoice& shown,
                    const QString& discountBox, ChoiceReturns& windows);

// Cancel (and precommand7click): no customer for the sale; the price level
// and SaleCustomerNo stay as they are.
void dropCustomer(core::AppState& s, ChoiceReturns& windows);

} // namespace bv::registers
