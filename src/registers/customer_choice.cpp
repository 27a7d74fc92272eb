#include "registers/customer_choice.h"

#include "data/number_text.h"

namespace bv::registers {

QString customerPrefix(const QString& custNo, const QString& surname, const QString& company) {
    return QStringLiteral("Cust ") + custNo + QLatin1Char(' ') + surname + QLatin1Char(' ') +
           company + QStringLiteral(": ");
}

QString standardDiscountText(const QString& discountBox) {
    return data::plainNumber(data::parseNumber(discountBox));
}

void chooseCustomer(core::AppState& s, const core::CustomerChoice& shown,
                    const QString& discountBox, ChoiceReturns& windows) {
    core::ProgramFlags& f = s.flags;
    core::SaleHeader& sale = s.sale;
    f.PreviewFromCustomerRegister = false;
    sale.CustomerPrefix = customerPrefix(shown.CustNo, shown.Surname, shown.Company);
    sale.CustomerSelected = true;
    sale.Customer = shown;

    windows.setPriceLevel(shown.PriceGroup);
    // After the hub's box: an empty group empties the level, where the hub
    // itself would read an empty box as Price A.
    s.CurrentPriceGroup = shown.PriceGroup;
    f.RegisterFromCheckout = false;
    f.RegisterFromMaintenance = false;
    sale.CustomerSelectCancelled = false;
    sale.SaleCustomerNo = shown.CustNo;

    if (f.CustomersFromMaintenance) {
        windows.showAndEnableHub();
        f.CustomersFromMaintenance = false;
    } else if (s.session.JobCostingMode) {
        windows.enableSalesScreen();
        windows.enableCheckout();
    } else {
        windows.enableCheckout();
        sale.PrintCustomerDetails = true;
    }
    sale.CustomerStandardDiscount = standardDiscountText(discountBox);
    windows.clearLogIn();
    windows.hideRegister();
    windows.enablePriceComputer();
    windows.checkoutCustomerChanged();
    if (!sale.PrintCustomerDetails) windows.enableSalesScreen();
}

void dropCustomer(core::AppState& s, ChoiceReturns& windows) {
    core::ProgramFlags& f = s.flags;
    core::SaleHeader& sale = s.sale;
    f.PreviewFromCustomerRegister = false;
    sale.CustomerPrefix.clear();
    sale.CustomerSelected = false;
    sale.Customer.clear();
    sale.PrintCustomerDetails = false;
    f.RegisterFromCheckout = false;
    f.RegisterFromMaintenance = false;
    // Read before the mode is cleared: the log-in window's option is what
    // the operator chose there, whatever this Cancel does to the mode.
    const bool jobCosting = windows.jobCostingChosenAtLogIn();
    s.session.JobCostingMode = false;
    sale.CustomerStandardDiscount = QStringLiteral("0");

    // A Cancel at the hub is no sale's choice: marked cancelled, it would
    // keep the next sale's "Charge (Invoice)" from bringing the register up.
    const bool fromHub = f.CustomersFromMaintenance;
    if (fromHub) {
        windows.showAndEnableHub();
        f.CustomersFromMaintenance = false;
    } else {
        windows.enableCheckout();
    }
    windows.hideRegister();
    windows.clearLogIn();
    sale.CustomerSelectCancelled = !fromHub;
    windows.enablePriceComputer();
    windows.checkoutCustomerChanged();
    if (jobCosting) windows.enableSalesScreen();
}

} // namespace bv::registers
