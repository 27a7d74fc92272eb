// The program-wide run-time values that the windows share: who is logged in,
// the sale in progress, the item on its way to the price computer, the reader
// switches and the settings copied for quick reading. None of it is stored;
// it lives from start-up to the end of the program.
//
// They are plain structs owned by one AppState rather than loose globals, so
// a test can start from a fresh run with resetState(). Member names are the
// design's names, so a handler reads as the design describes it. Logic code
// may include this header: it needs QtCore only.
#pragma once

#include "core/flags.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace bv::core {

struct SessionState {
    QString CurrentUser;
    // 0 free access, 1 user name access, 2 user password access.
    int SecurityMode = 0;
    // The next log-in identifies a user even when forced log-in is off.
    bool LoginPending = false;
    bool JobCostingMode = false;
    // Remote (true) or Local (false) chosen on the start screen.
    bool RemoteData = false;
    bool TillBalanceShown = false;
    bool RestoreBalancesPending = false;
    // A Job Costing log-in ticked printing for the operator's work; the next
    // log-in takes it back.
    bool TemporaryPrinting = false;
    // The stock-control warning is given once per run.
    bool StockControlWarned = false;
};

struct SaleTotals {
    // Sums of the accepted lines' two-decimal line totals.
    double RunningGrossIncl = 0;
    double RunningGrossExcl = 0;
    double RunningTaxThing = 0;
    // Sum of the line profits, unrounded.
    double RunningProfit = 0;
    // The totals as the sales screen shows them. They are for display only:
    // whether a sale is open is core::saleIsOpen() (rows in Temporary), since
    // an item and its credit sum to 0.00 and still leave stock taken off.
    QString SaleGrossInclTax = QStringLiteral("0.00");
    QString SaleGrossExclTax = QStringLiteral("0.00");
};

// The item on its way to the price computer. Each item source sets every
// field and then opens the price computer; every Done clears it.
struct ItemSelection {
    // The item's name; "0" means no item. Also the key of the item slots.
    QString CurrentItem = QStringLiteral("0");
    QString CurrentItemCode;
    double CurrentPriceExcl = 0;
    double CurrentPriceIncl = 0;
    double CurrentPriceCalc = 0;
    QString CurrentUnit;
    double CurrentCost = 0;
    double CurrentStockCount = 0;
    // -1000000 for an item that is not on stock.
    double CurrentLowStockAlarm = 0;
    // The stock item's tax percentage at the price level sold, as the stock
    // window stores it (both taxes added); nothing for a line that has no
    // stored rate (a non-inventory item). A price change taxes the new
    // price at this rate when the item's prices were made with it.
    std::optional<double> CurrentTaxRate;

    void clear() { *this = ItemSelection{}; }
};

// The customer chosen for the sale by the customer register's OK, as it
// stood then; the register's Cancel clears it. The charge summary, its
// prints and the commit read this, never the register's boxes. The commit
// posts to the row `Key` (checking `CustNo`), read afresh under the
// customer write lock.
struct CustomerChoice {
    qint64 Key = 0; // row key in Table1 of Customer.mdb; 0 = no customer
    QString CustNo;
    // The boxes the customer details of the prints show.
    QString MrMrs;
    QString Surname;
    QString Company;
    QString Address1;
    QString Address2;
    QString City;
    QString State;
    QString PriceGroup;
    double NormalDC = 0;
    double Balance = 0; // at the choice; the commit re-reads the stored one

    void clear() { *this = CustomerChoice{}; }
};

struct SaleHeader {
    // The sale's serial number. Its stored fields are 32-bit (RefNumber of
    // Global and of every table that copies it), so a till goes past 32767;
    // the allocation refuses the number past data::kRefNumberCeiling.
    std::int32_t CurrentRefNumber = 0;
    // RefNumber as read before the schedule adds 1 or a cancel takes 1 off.
    std::int32_t PrevRefNumber = 0;
    // The schedule has taken this sale's number; every log-in clears it.
    bool RefNumberAllocated = false;
    // The customer number chosen for the sale, or empty.
    QString SaleCustomerNo;
    // While set, the commit posts the sale to that customer's account.
    bool CustomerSelected = false;
    bool CustomerSelectCancelled = false;
    CustomerChoice Customer;
    // What the register's OK and Cancel hand to the charge summary: the text
    // that leads its details ("Cust 1005 Smith Acme: "), its "Print Customer
    // details?" tick, and the discount calculator's "Standard DC for this
    // customer:" as plain number text.
    QString CustomerPrefix;
    bool PrintCustomerDetails = false;
    QString CustomerStandardDiscount = QStringLiteral("0");
    // 1 Cash Sale, 2 Charge (Invoice), 4 Job Costing; every log-in sets it.
    int SaleTypeCode = 0;
    QString SaleDetailsText;
    // The titles window has edited this sale's title and footers.
    bool TitlesEdited = false;
    // "hh:mm, dd mmm yy": when the sale's schedule was created.
    QString PrintTimestamp;
};

// The barcode reader's switches. The reader delay lives in
// SettingsSnapshot::PriceDisplayDelay: one value, not two copies.
struct ReaderMode {
    // Master switch: true = reader mode off.
    bool BarcoderOff = false;
    // The reader window is part of the present item flow.
    bool ReaderOn = false;
    // Reader mode chosen for this run; Done leaves it alone so the return
    // paths bring the reader back.
    bool ReaderResume = false;
    // While set, the reader window's activation only beeps.
    bool ReaderBlocked = false;
    // The last accepted line went back to the reader with the schedule open.
    bool ReturnedToReader = false;
};

struct SettingsSnapshot {
    QString CurrencySymbol = QStringLiteral("$");
    QString TaxName;
    // 0 no rounding, 1 up, 2 down, 3 nearest.
    int RoundingMode = 0;
    // Milliseconds the price computer waits before accepting quantity 1 in
    // Auto mode; the number at the start of the setting, so not always whole.
    double PriceDisplayDelay = 0;
    // Page height of on-screen listings in pixels: 420, 550 or 720.
    int PreviewPageHeight = 420;
    bool AssistMessages = false;
};

struct AppState {
    SessionState session;
    SaleTotals totals;
    ItemSelection item;
    SaleHeader sale;
    ReaderMode reader;
    SettingsSnapshot settings;
    ProgramFlags flags;

    // The till's price level: "Price A", "Price B", "Price C" or "Special".
    // Empty until the maintenance hub reads it from the stock file.
    QString CurrentPriceGroup;
    // The group title whose items the sales screen's grid shows.
    QString SelectedGroup;

    // The next select-all on entering a box is skipped.
    bool SkipSelectAll = false;
    // The next resize a window handles is its own scaling and is ignored.
    bool SkipNextResize = false;
    // The preference pages were entered from the log-in window, so their OK
    // returns there.
    bool PrefsFromLogin = false;
    // The sales screen's button fonts are applied; a preference OK clears it.
    bool FontsApplied = false;
    // The start screen could not open the network stock file.
    bool NetworkFailed = false;
    // The sales screen's next activation runs its set-up.
    bool RefreshSalesScreen = false;
};

// The one instance. Inline with a local static so that logic and window
// libraries share it without either owning a definition.
inline AppState& state() {
    static AppState instance;
    return instance;
}

inline ProgramFlags& flags() {
    return state().flags;
}

// Back to the values of a fresh start, for tests.
inline void resetState() {
    state() = AppState{};
}

} // namespace bv::core
