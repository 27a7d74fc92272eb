// The five preference pages as windows. Each is a view of its page's values
// in the settings store (settings_store.h): created from them, writing every
// edit back into them at once, and refreshed when code changes them (a
// restore, a temporary change, the PrintTax rule). The tab buttons and OK run
// the store's protocol; the store's destroyAll unloads all five windows.
//
// Controls carry the design names (also as their objectName). The tab row
// has no design names: TabGeneral, TabSettings, TabPrinting1, TabPrinting2,
// TabBlank (the sixth, captionless button that does nothing), TabNetworking
// and CommandOK.
#pragma once

#include "settings/settings_store.h"
#include "ui/forms_ui.h"

#include <QPointer>

#include <array>
#include <functional>
#include <map>
#include <set>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QResizeEvent;

namespace bv::ui {
class ToolIcon;
class WindowKeys;
} // namespace bv::ui

namespace bv::startup {

// The common part of the five pages: the tab row, OK and the binding of
// controls to fields.
class PrefsPage : public ui::FormBase {
    Q_OBJECT
public:
    ~PrefsPage() override;

    settings::Page page() const { return page_; }

    QPushButton* TabGeneral = nullptr;
    QPushButton* TabSettings = nullptr;
    QPushButton* TabPrinting1 = nullptr;
    QPushButton* TabPrinting2 = nullptr;
    QPushButton* TabBlank = nullptr;
    QPushButton* TabNetworking = nullptr;
    QPushButton* CommandOK = nullptr;

    QPushButton* tabButton(settings::Page p) const;
    // The box, check box or list that edits a field of this page, if any.
    QWidget* control(const QString& field) const;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;

    // A tab button: the page's boxes checked again, the store's tab
    // protocol, then the target page is shown (created when it does not
    // exist) and this one hidden.
    void Tab_Click(settings::Page target);
    // "&OK": the boxes checked again, then the store's OK protocol (which
    // unloads the five windows).
    void CommandOK_Click();

protected:
    explicit PrefsPage(settings::Page page);

    // Where a control stands in its parent (the page or a frame), in design
    // twips.
    struct At {
        int left;
        int top;
        int width;
        int height;
    };

    // Builders: each control is made, named, placed, filled from the page's
    // values and bound to its field. A box gets the number check of its
    // field (settings::numberField) and the length check of its field's
    // limit; select-all on focus unless `selectAll` is false.
    QGroupBox* frame(const char* name, const QString& caption, At at, QWidget* parent = nullptr);
    // A fixed text of the page, wrapped.
    QLabel* text(QWidget* parent, const char* name, const QString& caption, At at);
    QCheckBox* check(QWidget* parent, const char* name, const QString& caption,
                     const QString& field, At at);
    QLineEdit* box(QWidget* parent, const char* name, const QString& field, At at,
                   bool selectAll = true);
    QComboBox* combo(QWidget* parent, const char* name, const QString& field,
                     const QStringList& entries, bool editable, At at);
    QListWidget* list(QWidget* parent, const char* name, const QString& field,
                      const QStringList& entries, At at);
    QRadioButton* radio(QWidget* parent, const char* name, const QString& caption,
                        QButtonGroup* group, At at);
    QPushButton* button(QWidget* parent, const char* name, const QString& caption, At at);
    ui::ToolIcon* helpIcon(QWidget* parent, const char* name, At at);

    // Runs `refresh` now and whenever `field` changes in the page's values.
    void onField(const QString& field, std::function<void()> refresh);
    settings::PageValues* values() const { return values_; }

    // The number check of a box on leaving it, or at a tab or OK: true when
    // the text is kept; else a beep and the fallback in the box.
    bool checkNumberBox(QLineEdit* box, const QString& field);
    // Every box of this page checked again before the page is left: the
    // length of each box with a limit, and the number rule of each number
    // box whose value was changed here. The first failure shows its warning
    // (or beeps and shows the fallback), takes the focus and gives false.
    bool recheckBoxes(const QWidget* trigger);
    // Leaving this number box sets SkipSelectAll even when its number is
    // good, so the next box entered does not select its text.
    void keepSkipSelectAllOnLeave(QLineEdit* box) { keepSkip_.insert(box); }

private:
    void fieldChanged(const QString& field);
    void tell(const settings::PageOutcome& outcome);

    settings::Page page_;
    QPointer<settings::PageValues> values_;
    std::map<QString, std::vector<std::function<void()>>> refreshers_; // lower-case field
    std::map<QString, QWidget*> controls_;                             // lower-case field
    struct NumberBox {
        QWidget* box;
        QString field;
        std::function<bool()> check; // false: refused, the fallback shown
    };
    std::vector<NumberBox> numberBoxes_;
    std::set<const QLineEdit*> keepSkip_;
    ui::WindowKeys* keys_ = nullptr;
};

// "Preferences - General".
class Form5 : public PrefsPage {
    Q_OBJECT
public:
    Form5();

    QGroupBox* FrameSecurity = nullptr;   // "Security"
    QRadioButton* Option4 = nullptr;      // "User Password access"
    QRadioButton* Option5 = nullptr;      // "User Name access"
    QRadioButton* Option6 = nullptr;      // "Free access (no security)"
    QCheckBox* Check7 = nullptr;          // Sec4, hidden
    QCheckBox* Check8 = nullptr;          // Sec5, hidden
    QCheckBox* Check9 = nullptr;          // Sec6, hidden
    QCheckBox* Check16 = nullptr;         // YN3
    QCheckBox* Check11 = nullptr;         // CatSetup
    QCheckBox* Check13 = nullptr;         // StockDB
    QCheckBox* Check10 = nullptr;         // UserSetup
    QCheckBox* Check12 = nullptr;         // DelSales
    QCheckBox* Check15 = nullptr;         // DelTotals
    QCheckBox* Check6 = nullptr;          // TillAccess
    QCheckBox* Check2 = nullptr;          // DelTotals, in red
    QLabel* DelTotalsNote = nullptr;      // the two boxes of DelTotals go together
    QPushButton* Command2 = nullptr;      // "Set Admin &Password"
    QLineEdit* Text13 = nullptr;          // AdminPW (the stored hash), hidden
    QGroupBox* FrameFonts = nullptr;      // "Touchscreen Fonts"
    QComboBox* Combo1 = nullptr;          // Group01
    QComboBox* Combo2 = nullptr;          // Group02
    QGroupBox* FrameBarcode = nullptr;    // "Barcode Reader and Auto-Return"
    QCheckBox* Check18 = nullptr;         // Barcoder
    QCheckBox* Check3 = nullptr;          // AutoReturn
    QGroupBox* FrameRestore = nullptr;    // "Restore Balances"
    QCheckBox* Check104 = nullptr;        // RestBal
    QGroupBox* FrameStock = nullptr;      // "Stock Control"
    QCheckBox* Check1 = nullptr;          // StockCon1
    QGroupBox* FramePriceEntry = nullptr; // "Stock Price Entry"
    QCheckBox* Check4 = nullptr;          // StockPriceEntry
    QCheckBox* Check5 = nullptr;          // InclTaxInPrice
    QGroupBox* FrameDefaults = nullptr;   // "Inventory Defaults"
    QLineEdit* Text16 = nullptr;          // ProfitDef
    QLineEdit* Text4 = nullptr;           // MinStockDef
    QLineEdit* Text5 = nullptr;           // ReorderDef
    QLineEdit* Text17 = nullptr;          // TaxDef
    QLineEdit* Text6 = nullptr;           // TaxDefB
    QLineEdit* Text8 = nullptr;           // TaxDefC
    QLineEdit* Text10 = nullptr;          // TaxDefS
    QLineEdit* Text19 = nullptr;          // Tax2Def (disabled)
    QLineEdit* Text7 = nullptr;           // Tax2DefB (disabled)
    QLineEdit* Text9 = nullptr;           // Tax2DefC (disabled)
    QLineEdit* Text11 = nullptr;          // Tax2DefS (disabled)
    QLabel* Label13 = nullptr;            // Group05, as this page read it
    QLabel* Label67 = nullptr;            // Group06 (disabled)
    QGroupBox* FrameCategories = nullptr; // "Inventory Price Categories"
    // PriceB1..5, PriceC1..5, PriceS1..5, and the locked "1" to "5".
    std::array<QLineEdit*, 5> PriceB{};
    std::array<QLineEdit*, 5> PriceC{};
    std::array<QLineEdit*, 5> PriceS{};
    std::array<QLineEdit*, 5> PriceCat{};
    QCheckBox* Check14 = nullptr;  // DefaultAutoFill
    QCheckBox* Check105 = nullptr; // AutoBackup, bold red

    void Option4_Click();
    void Option5_Click();
    void Option6_Click();
    void Command2_Click(); // change the administrator password

protected:
    void resizeEvent(QResizeEvent* event) override;
};

// "Preferences - POS Settings".
class Prefs2 : public PrefsPage {
    Q_OBJECT
public:
    Prefs2();

    QGroupBox* FrameDiscounts = nullptr;  // "Auto-Discounts"
    std::array<QLineEdit*, 5> DCDoll{};   // Text1..Text5
    std::array<QLineEdit*, 5> DCPerc{};   // Text6..Text10
    QCheckBox* Check4 = nullptr;          // DCYN
    QGroupBox* FrameRounding = nullptr;   // "Price Rounding"
    QListWidget* List1 = nullptr;         // RoundDoll
    QRadioButton* Option1 = nullptr;      // "Up"
    QRadioButton* Option2 = nullptr;      // "Down"
    QRadioButton* Option7 = nullptr;      // "Nearest"
    QRadioButton* Option3 = nullptr;      // "No rounding"
    QCheckBox* Check2 = nullptr;          // Round1, hidden
    QCheckBox* Check5 = nullptr;          // Round2, hidden
    QCheckBox* Check14 = nullptr;         // Round4, hidden
    QCheckBox* Check6 = nullptr;          // Round3, hidden
    QGroupBox* FrameFloorLimit = nullptr; // "Floor Limit"
    QLineEdit* Text14 = nullptr;          // FloorLimit
    QGroupBox* FrameCurrency = nullptr;   // "Currency"
    QLineEdit* Text12 = nullptr;          // Currency
    QLineEdit* Text15 = nullptr;          // Cheque
    QGroupBox* FrameFee = nullptr;        // "Default Fee"
    QLineEdit* Text11 = nullptr;          // Fee
    QGroupBox* FrameSerial = nullptr;     // "EFTPOS and Cash Drawer"
    QCheckBox* Check103 = nullptr;        // EFTPOS
    QLineEdit* Text109 = nullptr;         // CommPort
    QLineEdit* Text110 = nullptr;         // CommSet
    QCheckBox* Check106 = nullptr;        // Drawer
    QLineEdit* Text113 = nullptr;         // DCommPort
    QLineEdit* Text112 = nullptr;         // DCommSet
    QListWidget* List101 = nullptr;       // DrawerASCII
    QLineEdit* Text122 = nullptr;         // DOpening
    QLineEdit* Text13 = nullptr;          // Group10
    QGroupBox* FrameSortOrder = nullptr;  // "Touchscreen SortOrder"
    QComboBox* Combo1 = nullptr;          // TSSortOrder
    QComboBox* Combo2 = nullptr;          // TSSortOrient
    QGroupBox* FrameLoad = nullptr;       // "Inventory Load"
    QComboBox* Combo4 = nullptr;          // StockLoad
    QGroupBox* FrameItemCode = nullptr;   // "Barcode or Inventory No"
    QRadioButton* Option8 = nullptr;      // "Inventory No"
    QRadioButton* Option9 = nullptr;      // "Barcode"
    QCheckBox* Check18 = nullptr;         // YN1, hidden
    QCheckBox* Check19 = nullptr;         // YN2, hidden
    // The four "$" labels: the auto-discount column, the rounding unit, the
    // floor limit and the fee.
    QLabel* CurrencyDiscount = nullptr;
    QLabel* CurrencyRounding = nullptr;
    QLabel* CurrencyFloorLimit = nullptr;
    QLabel* CurrencyFee = nullptr;
    ui::ToolIcon* HelpItemCode = nullptr; // "Stock Numbers"
    ui::ToolIcon* HelpDrawer = nullptr;   // "Cash Drawers"
    ui::ToolIcon* HelpLoad = nullptr;     // "Inventory List Loading"

    void Form_Activate() override;
    void Text13_Change();
    void HelpItemCode_Click();
    void HelpDrawer_Click();
    void HelpLoad_Click();
};

// "Preferences - Printing 1".
class Prefs3 : public PrefsPage {
    Q_OBJECT
public:
    Prefs3();

    QGroupBox* FramePositioning = nullptr;    // "Print Positioning"
    QLineEdit* Text107 = nullptr;             // CustTwips
    QGroupBox* FrameRoll = nullptr;           // "Roll Prints"
    QLineEdit* Text207 = nullptr;             // RollSize (yellow)
    std::array<QLineEdit*, 4> TwipsBox{};     // Text203..Text206: Twips1..Twips4
    QCheckBox* Check201 = nullptr;            // RollDefault
    QCheckBox* Check203 = nullptr;            // InvToRoll
    QCheckBox* Check205 = nullptr;            // AutoAdvance
    QComboBox* Combo1 = nullptr;              // T2
    QPushButton* CommandFillFonts = nullptr;  // "Fill &Fonts"
    ui::ToolIcon* HelpRoll = nullptr;         // "Roll Prints"
    QCheckBox* Check204 = nullptr;            // ItemsInclTax
    QLabel* NoteItemsInclTax = nullptr;       // its note
    QGroupBox* FrameSalesPrinting = nullptr;  // "Sales Printing"
    QCheckBox* Check101 = nullptr;            // DefPrint
    QCheckBox* Check202 = nullptr;            // PrintAsk
    QComboBox* Combo2 = nullptr;              // T4
    QGroupBox* FrameLayouts = nullptr;        // "Screen and A4/Letter Prints"
    std::array<QRadioButton*, 8> Option20x{}; // Option201..Option208
    std::array<QLabel*, 12> ColumnCaption{};
    std::array<QLineEdit*, 12> ColumnPos{}; // ColumnPos1..ColumnPos12
    QGroupBox* FrameResolution = nullptr;   // "Screen Resolution"
    QRadioButton* OptionLoRes = nullptr;    // "640x480"
    QRadioButton* OptionMedRes = nullptr;   // "800x600"
    QRadioButton* OptionHiRes = nullptr;    // "1024x768"
    ui::ToolIcon* HelpResolution = nullptr; // "Setting Screen Resolution"
    QLineEdit* TextSPrintSize = nullptr;
    QLineEdit* TextPPrintSize = nullptr; // yellow
    QPushButton* CommandEdit = nullptr;  // "&Edit" / "&Update"

    void Form_Activate() override;
    // Loads layout 201..208 into the editor.
    void Option20x_Click(int index);
    void Resolution_Click(int resolution); // 0 LoRes, 1 MedRes, 2 HiRes
    void CommandEdit_Click();
    void CommandFillFonts_Click();
    void HelpRoll_Click();
    void HelpResolution_Click();
    bool editing() const { return editing_; }
    // The ItemsInclTax box follows PrintTax of the Printing 2 page.
    void followPrintTax(bool printTax);

private:
    void showLoaded();
    void setEditMode(bool on);
    // A layout position box left, or checked at Update: any number, else a
    // beep and "0.00".
    bool checkPositionBox(QLineEdit* box);
    int selectedLayout() const;
    bool editing_ = false;
};

// "Preferences - Printing 2".
class Prefs4 : public PrefsPage {
    Q_OBJECT
public:
    Prefs4();

    QGroupBox* FrameTax = nullptr;     // "Tax"
    QLineEdit* Text18 = nullptr;       // Group05
    QLineEdit* Text20 = nullptr;       // Group06 (disabled)
    QLabel* LabelSecondTax = nullptr;  // "Second Tax Name" (disabled)
    QCheckBox* Check102 = nullptr;     // PrintTax
    QCheckBox* Check103 = nullptr;     // PrintTax (disabled)
    QGroupBox* FrameTitles = nullptr;  // "Sales Print Titles"
    QLineEdit* Text121 = nullptr;      // PrintTitle1
    QLineEdit* Text102 = nullptr;      // PrintTitle2
    QLineEdit* Text104 = nullptr;      // PrintTitle4
    QLineEdit* Text103 = nullptr;      // PrintTitle3, hidden
    QGroupBox* FrameFooters = nullptr; // "Sales Print Footers"
    QLineEdit* Text101 = nullptr;      // Footer1
    QLineEdit* Text105 = nullptr;      // Footer2
    QLineEdit* Text108 = nullptr;      // Footer4
    QLineEdit* Text106 = nullptr;      // Footer3
    QGroupBox* FrameCompany = nullptr; // "Company"
    QCheckBox* Check114 = nullptr;     // CoyCheck
    QLineEdit* Text120 = nullptr;      // IRDNo
    QLineEdit* Text111 = nullptr;      // Merchant
    QLineEdit* Text114 = nullptr;      // CoyName
    QLineEdit* Text115 = nullptr;      // Address1
    QLineEdit* Text116 = nullptr;      // Address2
    QLineEdit* Text117 = nullptr;      // CityState
    QLineEdit* Text118 = nullptr;      // PhoneNo
    QLineEdit* Text119 = nullptr;      // FaxNo
    QGroupBox* FrameIndex = nullptr;   // "Index Numbers"
    QLineEdit* Text201 = nullptr;      // A4Index
    QLineEdit* Text202 = nullptr;      // RollIndex
    QLineEdit* Text1 = nullptr;        // T1
    QPushButton* Command204 = nullptr; // "&List Printers"

    // Shows the installed printers window and disables this page.
    void Command204_Click();
};

// "Preferences - Networking".
class MorePrefs : public PrefsPage {
    Q_OBJECT
public:
    MorePrefs();

    QGroupBox* FrameRemote = nullptr; // "Remote Data Sources"
    QLineEdit* T18 = nullptr;         // CompName
    QLineEdit* T19 = nullptr;         // ShareName
    QLineEdit* T04 = nullptr;         // InventoryLocation
    QComboBox* C01 = nullptr;         // InventoryConnect (locked)
    QLineEdit* T01 = nullptr;         // InventoryName
    QLineEdit* T13 = nullptr;         // InventoryTable (greyed)
    QCheckBox* Chk18 = nullptr;       // InventoryNetwork
    QLineEdit* T02 = nullptr;         // CustomerLocation
    QComboBox* C02 = nullptr;         // CustomerConnect (locked)
    QLineEdit* T05 = nullptr;         // CustomerName
    QLineEdit* T12 = nullptr;         // CustomerTable (greyed)
    QCheckBox* Chk01 = nullptr;       // CustomerNetwork
    QLineEdit* T07 = nullptr;         // SalesRecordsLocation
    QCheckBox* Chk02 = nullptr;       // YN6
    QLineEdit* T03 = nullptr;         // GlobalLocation
    QCheckBox* Chk03 = nullptr;       // GlobalNetwork
    QCheckBox* Chk04 = nullptr;       // LocalNetwork
    ui::ToolIcon* I01 = nullptr;      // help: the data paths
    ui::ToolIcon* Image1 = nullptr;   // help: the interlock defeat
    ui::ToolIcon* Image7 = nullptr;   // the interlock defeat
    QLabel* Label10 = nullptr;        // "Defeat MultiUser Interlock", in red

    void I01_Click();
    void Image1_Click();
    // The defeat of the MultiUser interlock, asked first (No the default:
    // the locks may belong to tills that are running now).
    void Image7_Click();

protected:
    void resizeEvent(QResizeEvent* event) override;
};

// The page window of a page, created hidden on first touch.
PrefsPage& pageWindow(settings::Page p);
bool pageWindowExists(settings::Page p);

// Unloads the windows of the five pages, `last` last (the store's
// unloadPageWindows hook, which every page window puts in place).
void unloadPageWindows(settings::Page last);

// Puts the window layer's part of the store's OK in place (done by every
// page window; idempotent): the five windows unloaded, the log-in window
// made anew and shown when the preferences were entered from it, else the
// maintenance hub enabled again when it is loaded.
void installPageHooks();

// The way into the preferences from the log-in window and the maintenance
// hub, after their password gate: the security choice restored (nothing
// selected when no flag is ticked), the General page shown enabled and the
// sales screen disabled. The caller sets PrefsFromLogin and hides or
// disables itself.
Form5& enterPreferences();

} // namespace bv::startup
