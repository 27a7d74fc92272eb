// The charge summary's money model: the boxes of the window where a sale is
// finished, and the rules that compute each of them from the others.
//
// The window (charge_summary_ui.h) is a view over this: it passes what the
// operator types to setText() and the model's actions, and after each call
// copies the box texts and the layout back into its controls. Every rule of
// the sale's figures, types and payment texts lives here, so a test drives a
// sale without a window.
//
// Each change of a box runs its handler at once, in the fixed order the
// handlers below follow; setting a box to the text it already holds runs
// nothing. All money results are written through the one "0.00" formatter.
#pragma once

#include "settings/box_texts.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace bv::checkout {

// The texts of the sale type box.
inline const QString kCashSale = QStringLiteral("Cash Sale");
inline const QString kChargeSale = QStringLiteral("Charge (Invoice)");
inline const QString kRefund = QStringLiteral("Refund");
inline const QString kJobCosting = QStringLiteral("Job Costing");

// The codes of SaleTypeCode.
inline constexpr int kCashSaleCode = 1;
inline constexpr int kChargeSaleCode = 2;
inline constexpr int kJobCostingCode = 4;

// The cash rounding of the settings (SettingsSnapshot::RoundingMode).
enum class RoundingMode { None = 0, Up = 1, Down = 2, Nearest = 3 };

// A total rounded to the cash unit. The cents digit of the total's "0.00"
// form is moved to the unit's step; the total keeps its sign. A unit of 0.05
// steps by five cents; any other unit (0.10, or 0 when none is chosen) steps
// by ten, except that Nearest leaves the total alone when the unit is 0.
double roundCash(double total, RoundingMode mode, double unit);

enum class Box {
    GrossInclTaxIn,   // Text42, from the Done hand-over
    GrossExclTaxIn,   // Text43
    ChargeGrossTotal, // Text13 "Gross Total"
    DiscountAmount,   // Text3  "Discount", negative
    ChargeNetTotal,   // Text4  "Net Total"
    FeesAmount,       // Text5  "Fees/Other"
    CashOutAmount,    // Text2  "Provide Cash? (excl tax)"
    UnroundedTotal,   // Text6
    ChargeTotal,      // answer "Total (incl tax)"
    SaleType,         // Combo1
    CashTendered,     // Text22
    ChequeTendered,   // Text23
    CardTendered,     // Text24
    EftposTendered,   // Text25
    OtherTendered,    // Text26
    ChequeDetail,     // Text28
    CardDetail,       // Text29
    EftposDetail,     // Text30
    OtherDetail,      // Text31
    OtherCaption,     // Text44, the name of the fifth means
    AmountReceived,   // Text7
    ChangeAmount,     // Text8
    SaleDetailsEntry, // Text1
    CashPaymentText,  // Text32 .. Text36
    ChequePaymentText,
    CardPaymentText,
    EftposPaymentText,
    OtherPaymentText,
    PaymentDescriptions, // Text40
    CustomerPrefix,      // Text41
    PaymentDetails,      // Text27, at most kPaymentDetailsLimit characters
    ReceivedForPrint,    // Text9
    CashOutForPrint,     // Text10
    FeesForPrint,        // Text11
    EftposSentAmount,    // Text12
    Count
};
inline constexpr std::size_t kBoxCount = static_cast<std::size_t>(Box::Count);

// The five means of payment, in the order of their boxes.
enum class Means { Cash, Cheque, Card, Eftpos, Other };
inline constexpr std::array<Means, 5> kAllMeans = {Means::Cash, Means::Cheque, Means::Card,
                                                   Means::Eftpos, Means::Other};
Box tenderedBox(Means m);
// The detail box beside a means; Cash has none (nullopt).
std::optional<Box> detailBox(Means m);
Box descriptionBox(Means m);

inline constexpr int kPaymentDetailsLimit = 250;
// The "Too Many Characters" warning of the combined details, shown when
// they pass kPaymentDetailsLimit.
void warnPaymentDetailsTooLong();

// The settings the model reads. The window fills this from the settings
// store at load and at every activation.
struct ChargeSettings {
    bool ItemsInclTax = false;
    bool DefPrint = false;
    bool EFTPOS = false;
    QString Cheque = QStringLiteral("Check"); // the cheque word
    QString Fee = QStringLiteral("0.25");     // the cheque fee, as stored
    double RoundDoll = 0;                     // the cash rounding unit
    RoundingMode Rounding = RoundingMode::None;
    QString CurrencySymbol = QStringLiteral("$");
};

// Values of the sale that other windows share with the charge summary. The
// window points these at the run-time state; a field left null is held by
// the model itself (tests).
struct SaleLinks {
    int* SaleTypeCode = nullptr;
    QString* SaleDetailsText = nullptr;
    bool* TitlesEdited = nullptr;
    bool* CustomerSelectCancelled = nullptr;
    bool* ChargeSummaryReady = nullptr;
    int* CalculatorCaller = nullptr;
    // What the customer register's OK and Cancel leave for the charge
    // summary: the customer part of the details and "Print Customer
    // details?".
    QString* CustomerPrefix = nullptr;
    bool* PrintCustomerDetails = nullptr;
};

// What the window does after an action: the box or button to focus.
enum class Focus { None, CashTendered, CardTendered, EftposTendered, SaleDetailsEntry, Cancel };

// Everything besides the box texts that the rules change on the window.
struct ChargeLayout {
    QString caption = QStringLiteral("Charge Summary");
    bool typeBoxEnabled = true;
    // The five payment boxes, by Means.
    std::array<bool, 5> paymentEnabled{true, true, true, false, true};
    // The labels and buttons of the means (Cash, the cheque word,
    // "CreditCard", "EFTPOS", OtherCaption).
    bool meansEnabled = true;
    // The detail boxes beside cheque, card, EFTPOS and other.
    bool chequeCardOtherDetailShown = true;
    bool eftposDetailShown = false;
    // "Payment details:" above the detail column, or the details label with
    // its caption ("Details:", "Charge details:", ...).
    bool paymentDetailsColumnShown = true;
    bool detailsLabelShown = false;
    QString detailsCaption = QStringLiteral("Details:");
    bool saleDetailsShown = true;
    bool cashOutFeesEnabled = true;
    bool discountButtonEnabled = true;
    bool discountShown = false; // DiscountAmount and its label
    bool receivedEnabled = true;
    QString receivedCaption = QStringLiteral("Received");
    bool receivedLabelEnabled = true;
    bool changeEnabled = true;
    bool owing = false; // ChangeAmount below 0
    bool refundFrameShown = false;
    bool refundToInvoice = false; // "Invoice Refund" chosen, else "Cash Refund"
    bool printingOn = false;
    bool printToggleEnabled = true;
    // "&Title and Footers": follows the printing state; the EFTPOS lock
    // disables it and nothing but the printing toggle enables it again.
    bool titlesButtonEnabled = false;
    QString okCaption = QStringLiteral("&OK");
    QString taxLabel = QStringLiteral("Charges Exclude Tax");
    bool helpShown = false;
    // Cancel, PrintToggle and Customers: disabled while OK's checks run.
    bool commitButtonsEnabled = true;
    // The EFTPOS exchange locked the sale against change; the per-type
    // states above are what the inputs return to when it is lifted.
    bool inputsLocked = false;

    QString changeLabel() const {
        return owing ? QStringLiteral("owing") : QStringLiteral("Change");
    }
};

// What a visit's activation needs from the rest of the till.
struct ChargeVisit {
    int CurrentRefNumber = 0;
    QString SaleGrossInclTax = QStringLiteral("0.00");
    bool jobCostingLogin = false;
    bool assistMessages = false;
};

enum class Activation {
    InputError,  // a cash out or fee that is no amount: "Data Input Error" (past the
                 // bound: "Number Too Large", settings::warnTooLarge) was shown
    Returned,    // the window was already set up for this visit
    Initialised, // the visit's initialisation ran
};

// What the type choice leaves for the window to do.
struct TypeChoiceResult {
    bool openRegister = false; // run the Customers button's action
    Focus focus = Focus::None; // after the register, only when it is not up
};

class ChargeModel {
public:
    explicit ChargeModel(ChargeSettings settings = {}, SaleLinks links = {});
    ChargeModel(const ChargeModel&) = delete;
    ChargeModel& operator=(const ChargeModel&) = delete;

    const QString& text(Box b) const { return boxes_.text(b); }
    double number(Box b) const { return boxes_.number(b); }
    // A box's new text, from the operator or another window; runs the
    // handler chain when the text changed.
    void setText(Box b, const QString& t);

    const ChargeLayout& layout() const { return layout_; }
    ChargeLayout& layout() { return layout_; }
    ChargeSettings& settings() { return settings_; }
    const ChargeSettings& settings() const { return settings_; }
    const SaleLinks& links() const { return links_; }

    // The sale's tax factor as last computed (0 in a fresh model), and the
    // factor the figures use: a factor of 0 or below (no tax-excluding
    // total to divide by) computes as 1, no tax split.
    double taxFactorThing() const { return taxFactor_; }
    double taxFactor() const { return taxFactor_ > 0 ? taxFactor_ : 1.0; }
    // GrossInclTaxIn or GrossExclTaxIn by ItemsInclTax.
    double itemsGross() const;
    QString saleType() const { return text(Box::SaleType); }

    // --- the window's life -------------------------------------------------
    // The load's part: the printing state from DefPrint, the EFTPOS box.
    void load();
    // Every activation, then the initialisation once per visit.
    Activation activate(const ChargeVisit& visit);
    // Recomputes UnroundedTotal (entering the type box, the discount
    // calculator's OK and Cancel).
    void netRule();
    void computeTaxFactor();
    // The type choice for the present SaleType (Combo1_Click).
    TypeChoiceResult typeChoice();
    // Called once the type choice settled the type: the title and footers
    // for it (unless TitlesEdited) and nothing else.
    std::function<void(const QString& saleType)> onTitlesForType;

    // --- leaving boxes -----------------------------------------------------
    // (The money boxes take the window conventions' strict number check.)
    // A details box left: false when PaymentDetails passed its limit (the
    // warning was shown and the box emptied; the focus goes back). Leaving
    // SaleDetailsEntry within the limit keeps its text as SaleDetailsText.
    bool leaveDetailBox(Box b);
    bool paymentDetailsTooLong() const;

    // --- buttons -----------------------------------------------------------
    // Back: the details and snapshots dropped, cash out and the totals
    // below it back to "0.00", and the visit's zero-value mark ended.
    void back();
    // The opening of the discount calculator: payments, snapshots, cash out
    // and the totals below it cleared; the discount shown.
    void openDiscount();
    // The discount calculator's OK.
    void applyDiscount(double given);
    // PrintToggle; returns the new DefPrint.
    bool togglePrinting();
    // The customer register has returned: CustomerPrefix and PaymentDetails
    // rebuilt from what it left.
    void rebuildPaymentDetails();
    // "Print Customer details?", shared with the customer register.
    bool printCustomerDetails() const { return *links_.PrintCustomerDetails; }
    void setPrintCustomerDetails(bool on) { *links_.PrintCustomerDetails = on; }

    // --- OK's checks -------------------------------------------------------
    // The card amount is above the floor limit (an empty limit counts as 0).
    bool floorLimitExceeded(const QString& floorLimit) const;
    // No discount given yet, the customer has a standard discount and the
    // Discount button is usable: OK asks whether to give one.
    bool asksStandardDiscount(const QString& customerStandardDiscount) const;
    // A cash or charge sale with something owing: it cannot be committed.
    bool incompleteSale() const;
    // Every typed amount (cash out, fees, the five payments) checked again,
    // strictly: Enter presses OK from inside a box without leaving it, so
    // the box's own check may not have run. The first box that fails is
    // refused as on leaving (settings::refuseAmount: past the bound it keeps
    // its text, else it takes its fallback "0.00") and is returned for the
    // focus; nullopt when all pass. Nothing else changes.
    std::optional<Box> recheckAmounts();

    // --- snapshots ---------------------------------------------------------
    void takeSnapshots();
    void clearSnapshots();
    const std::array<QString, 5>& snapshots() const { return snapshots_; }
    // A payment taken back (the card over the floor limit declined, an
    // EFTPOS exchange that did not go through): its box "0.00", its snapshot
    // "0".
    void dropPayment(Means m);

    bool zeroValueSale() const { return zeroValueSale_; }
    void setZeroValueSale(bool on) { zeroValueSale_ = on; }

    // The EFTPOS exchange's lock of the sale's inputs, and its lifting.
    void lockInputs() {
        layout_.inputsLocked = true;
        layout_.titlesButtonEnabled = false;
    }
    void unlockInputs() { layout_.inputsLocked = false; }
    // The EFTPOS exchange went through: the amount as sent kept, the types
    // not paid by the boxes receive the whole charge, the inputs locked and
    // OK ("&OK") commits.
    void eftposSent(const QString& sentAmount);

    // --- payments taken at a terminal ---------------------------------------
    // A payment the operator confirmed as taken: an EFTPOS exchange answered
    // "EFT Successful?" Yes, or a card over the floor limit let through
    // ("Continue?" Yes). The customer may have been charged at the terminal
    // already, and cancelling the sale gives nothing back there.
    struct ConfirmedPayment {
        Means means = Means::Eftpos;
        QString amount; // "0.00"
    };
    // The card box as it stands, confirmed; it takes the place of an earlier
    // confirmation of the card (the floor-limit question is asked again at
    // every OK for the same payment). Each EFTPOS exchange is a payment of
    // its own.
    void cardConfirmed();
    const std::vector<ConfirmedPayment>& confirmedPayments() const { return confirmed_; }
    // Cancel's question: the design's question, after a warning for each
    // confirmed payment that names it and its amount and asks for its
    // reversal on the terminal first.
    QString cancelQuestion() const;

    // The focus an action asked for, taken once by the window.
    Focus takeFocusRequest();
    // The initialisation's type choice asked for the customer register (a
    // charge sale): the window runs the Customers button's action.
    bool takeRegisterRequest();

private:
    void set(Box b, const QString& t);
    void set(Box b, double money);
    void changed(Box b);
    void sumReceived();
    void roundingStep();
    void chequeFee();
    void describe(Means m, bool fromDetail);
    void rebuildDetails(const QString& details);
    void typeRule();
    // Charge, refund and job costing: what is received is the charge.
    bool receivedIsCharge() const;
    void initialise(const ChargeVisit& visit);
    void requestFocus(Focus f) { focus_ = f; }

    ChargeSettings settings_;
    SaleLinks links_;
    struct Own {
        int SaleTypeCode = kCashSaleCode;
        QString SaleDetailsText;
        bool TitlesEdited = false;
        bool CustomerSelectCancelled = false;
        bool ChargeSummaryReady = false;
        int CalculatorCaller = 0;
        QString CustomerPrefix;
        bool PrintCustomerDetails = false;
    } own_;
    settings::BoxTexts<Box, kBoxCount> boxes_;
    ChargeLayout layout_;
    std::array<QString, 5> snapshots_{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                      QStringLiteral("0"), QStringLiteral("0")};
    double taxFactor_ = 0;
    bool zeroValueSale_ = false;
    bool jobCosting_ = false;
    Focus focus_ = Focus::None;
    bool registerRequested_ = false;
    std::vector<ConfirmedPayment> confirmed_;
};

} // namespace bv::checkout
