// Program-wide flags through which the windows of one sale and the stock
// window hand work to each other. Part of AppState (state.h), so one reset
// clears them with the rest of the run-time state.
#pragma once

namespace bv::core {

struct ProgramFlags {
    // --- the sale's windows -------------------------------------------------
    // The next activation of an item source frees the item slot of the line
    // just accepted.
    bool ItemLockRelease = false;
    // The price computer has set up its line.
    bool PriceComputerReady = false;
    // Who opened the calculator: 1 the sales screen.
    int CalculatorCaller = 0;
    // 1 non-inventory item, 2 price change.
    int PriceEntryMode = 0;
    bool InventoryListOpen = false;
    // The charge summary switches Num Lock on when its cash box takes the focus.
    bool NumLockRequest = false;
    bool ChargeSummaryReady = false;
    bool ReturnedFromCheckout = false;
    bool CheckoutBackPending = false;
    // The box of the charge summary or the discount calculator that the
    // calculator's Apply writes (set as those boxes take the focus).
    int CalculatorTarget = 0;
    // The low-stock beep was given for the item in the price computer.
    bool LowStockWarned = false;
    // The price computer's audible low-stock alarm; on again with each new
    // price computer.
    bool LowStockAlarmOn = true;
    // The commit repainted the schedule itself: the next accept skips the
    // price computer's own repaint.
    bool SkipPriceComputerRefresh = false;
    // The item came from the inventory list, whose window comes back when
    // the price computer is left with Back.
    bool PickedFromList = false;
    // The running totals window came up for this stay of the schedule.
    bool RunningTotalsShown = false;
    // The transaction-complete window has run: the schedule's next
    // activation only beeps.
    bool TransactionDone = false;
    // The sale was just committed: the schedule's way back to stock ends it.
    bool SaleCommitted = false;

    // --- the stock window ---------------------------------------------------
    // The stock window's next activation locks its entry fields.
    bool StockFormPrepared = false;
    // The stock report is on the listing page.
    bool StockReportPreview = false;
    // The ticket writer was opened from the stock window.
    bool TicketWriterOpen = false;
    // The order of the stock window's list: 0 none, 1 by group, ... (the
    // stock report's title follows it).
    int StockSortCode = 0;
    // The stock window's list is the result of "Run Query": the stock report
    // prints its query line. A sort box choice and the fixed queries clear it.
    bool StockQueryMode = false;
    // The group-title editor was opened from the stock window's Groups icon.
    bool GroupsFromStock = false;
    // A step to the next stock item found none (the ticket writer's cycling
    // stops on it and clears it).
    bool EndOfStockSelection = false;

    // --- the registers ------------------------------------------------------
    // Who opened the customer register: the maintenance hub sets both of the
    // first two, the charge summary the third. OK and Cancel clear them.
    bool CustomersFromMaintenance = false;
    bool RegisterFromMaintenance = false;
    bool RegisterFromCheckout = false;
    // A report of the customer register is on the listing page.
    bool PreviewFromCustomerRegister = false;
    // A report of the suppliers register is on the listing page.
    bool PreviewFromSupplierRegister = false;
    // The stock report's "Next page?" question is up: the next resize of the
    // stock window or a register is the question's doing and is ignored.
    bool PagingPromptActive = false;

    // --- the sales reports --------------------------------------------------
    // The hub opened the reports window with the report-engine buttons; the
    // listing page's Close shows that one again rather than the plain one.
    bool ReportsUseCrystal = false;
};

} // namespace bv::core
