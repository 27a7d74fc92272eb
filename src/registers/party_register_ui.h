// The window of a register: the customer register (Form11) and, as a second
// configuration of the same window, the suppliers register. It shows the
// current row of its selection in bound boxes and works in three states:
// Browsing (boxes locked), Adding and Editing. The find (field list, value
// list, type-ahead box), "Sort by", Add with the suggested number and Enter
// stepping, Edit, "Cancel (&no update)", Delete, the trash behind the
// administrator password and the "Report Options" frame (the register
// report, viewed on the listing page or printed) are here; what only one
// register has (the customer's OK, Cancel, receipting and history; the
// suppliers' Close and Orders) is its subclass's.
#pragma once

#include "platform/printer.h"
#include "registers/register_lock.h"
#include "registers/register_records.h"
#include "registers/register_reports.h"
#include "ui/forms_ui.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace bv::ui {
class ToolIcon;
class ValueListView;
class WindowKeys;
} // namespace bv::ui

namespace bv::registers {

enum class RecordState { Browsing, Adding, Editing };

class PartyRegister : public ui::FormBase {
    Q_OBJECT
public:
    explicit PartyRegister(const RegisterConfig& config);
    ~PartyRegister() override;

    const RegisterConfig& config() const { return config_; }
    RecordState recordState() const { return state_; }
    // The selection and its current row; null when the customer file could
    // not be opened (loadError() says why).
    RegisterRecords* records() { return records_.get(); }
    const QString& loadError() const { return loadError_; }
    RegisterLock& lock() { return *lock_; }
    // The value list as filled last, in its order.
    const data::ValueList& valueList() const { return values_; }

    // --- the bound boxes of the current row ---------------------------------
    QLineEdit* Text6 = nullptr;               // number (CustNo)
    QLineEdit* Text12 = nullptr;              // MrMrs
    QLineEdit* Text1 = nullptr;               // Surname
    QLineEdit* Text13 = nullptr;              // Company
    QLineEdit* Text2 = nullptr;               // Address1
    QLineEdit* Text3 = nullptr;               // Address2
    QLineEdit* Text4 = nullptr;               // City
    QLineEdit* Text5 = nullptr;               // State
    QLineEdit* Text9 = nullptr;               // Phone
    QLineEdit* Text10 = nullptr;              // Fax
    QLineEdit* Text11 = nullptr;              // NormalDC
    QComboBox* Combo1 = nullptr;              // PriceGroup
    QPlainTextEdit* Text24 = nullptr;         // Notes
    std::array<QLineEdit*, 5> UserFields{};   // Text7, Text8, Text15, Text16, Text18
    std::array<QLineEdit*, 5> UserCaptions{}; // CustUserDef1 .. 5 of the settings
    QLineEdit* Text30 = nullptr;              // Balance, display only
    QLabel* BalanceCurrency = nullptr;        // the currency symbol before it

    // --- the other controls -------------------------------------------------
    QLabel* Label1 = nullptr;     // the intro across the top
    QGroupBox* Frame1 = nullptr;  // "Customer Details"
    QGroupBox* Frame2 = nullptr;  // the find frame
    QGroupBox* Frame3 = nullptr;  // "Navigation"
    QGroupBox* Frame4 = nullptr;  // "User-defined"
    QGroupBox* Frame5 = nullptr;  // "Notes"
    QListWidget* List1 = nullptr; // the field list
    ui::ValueListView* List2 = nullptr; // the value list
    QLineEdit* Text14 = nullptr;  // the yellow type-ahead box
    QComboBox* Combo2 = nullptr;  // "Sort by"
    QPushButton* NavFirst = nullptr;
    QPushButton* NavPrevious = nullptr;
    QPushButton* NavNext = nullptr;
    QPushButton* NavLast = nullptr;
    QLabel* NavCaption = nullptr;     // "Find Customer"
    QCheckBox* Check2 = nullptr;      // "Include on Print?": hidden, always ticked
    QCheckBox* Check7 = nullptr;      // "Cycle Add Customer"
    QCheckBox* Check4 = nullptr;      // "Trash only this customer?"
    QPushButton* Command2 = nullptr;  // "&Add Customer" / "&Update"
    QPushButton* Command19 = nullptr; // "&Edit Customer"
    QPushButton* Command6 = nullptr;  // "Cancel (&no update)"
    QPushButton* Command5 = nullptr;  // "&Delete Customer"
    // The "Report Options" frame.
    QGroupBox* Frame7 = nullptr;
    QRadioButton* Option1 = nullptr; // "All", chosen at load
    QRadioButton* Option2 = nullptr; // "Debtors" / "Orders": only rows with a balance
    QCheckBox* Check6 = nullptr;     // "Print Landscape (full details)"
    QPushButton* Command3 = nullptr; // "&View"
    QPushButton* Command4 = nullptr; // "&Print"
    ui::ToolIcon* Image4 = nullptr;  // trash
    ui::ToolIcon* Image1 = nullptr;  // help
    QCheckBox* IncludeOnPrint() const { return Check2; }

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;

    // --- commands -------------------------------------------------------------
    void Command2_Click();  // Add, or Update while Adding or Editing
    void Command8_Click();  // Enter stepping of an Add
    void Command6_Click();  // Cancel (no update)
    void Command19_Click(); // Edit
    void Command5_Click();  // Delete
    void Command13_Click(); // the value list of the field picked in List1
    void Command10_Click(); // the find of the value picked in List2
    void Combo2_Click();    // Sort by
    void Image4_Click();    // trash of the register's rows
    void Image1_Click();    // help
    void Command3_Click();  // View: the register report on the listing page
    void Command4_Click();  // Print: the register report on the current printer
    void Text14_Change();   // type-ahead
    void Form_Resize();

    void EnableStuff1();
    void DisableStuff1();
    void EnableStuff2();
    void DisableStuff2();

    // The "Sort by" entry a register report lists by: the entry picked last
    // (the number field until one is), never text typed into the box.
    const QString& reportSortEntry() const { return sortEntry_; }

    // Shows the current row in the bound boxes (empty boxes for none).
    void showCurrent();
    // The balance box for a value: "0.00", coloured by its sign.
    void showBalance(double balance);

protected:
    // The buttons only the subclass has, which the groups switch in Browsing
    // (OK, Cancel and Receipting; Close and Orders).
    virtual void setBrowsingButtonsEnabled(bool on) = 0;
    // The button Enter presses while Browsing (OK; Close).
    virtual QPushButton* browsingDefault() const = 0;
    // Sets the flag by which the listing page's Close comes back here.
    virtual void setPreviewFlag() = 0;
    // Restored from the task bar: shows the windows the register stands over.
    virtual void showWindowsBehind() = 0;
    // A window of the run when it is loaded, else null: one that is not is
    // passed over, never loaded for this.
    template <class W> static W* ifLoaded() {
        return ui::Forms::exists<W>() ? &ui::Forms::get<W>() : nullptr;
    }
    static void showIfHidden(QWidget* w);

    // A report drawn on a surface: the listing page (with its "Next page?")
    // or the printer (no gate).
    using ReportDraw =
        std::function<ReportOutcome(platform::TwipsSurface&, const ReportStyle&, const RowGate&)>;
    // The view: this window disabled until the listing page's Close, the
    // report drawn on the page and paged there. Returns how it ended.
    ReportOutcome viewReport(const ReportDraw& draw);
    // The print, on the program's current printer in `orientation`; a
    // printer that fails is named in a message and this window stays as it
    // was. Returns how the drawing ended.
    ReportOutcome printReport(platform::Orientation orientation, const ReportDraw& draw);
    // The register report of this register (View or Print of the frame).
    ReportDraw registerReport();
    // The command buttons of the bottom row, after the register's own four.
    void placeBottomButtons(const std::vector<QPushButton*>& extra);
    bool openRecords();
    // The records are open; else the operator is told why not.
    bool recordsReady();
    void showFailure(const QString& what, const QString& detail);
    // The lock's last failure, in its own words.
    void showLockFailure();
    // Runs the selection's query again, passing over a failure: the boxes
    // then show whatever the selection holds.
    void requeryQuietly();
    ui::WindowKeys* keys() const { return keys_; }
    virtual bool previewKey(QKeyEvent& key);

    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Bound {
        QWidget* box;
        QString field;
    };
    void buildControls();
    std::vector<Bound> boundBoxes() const;
    std::vector<QLineEdit*> steppingOrder() const;
    std::vector<QWidget*> markedBoxes() const;
    void setBoxText(QWidget* box, const QString& text);
    QString boxValue(QWidget* box) const;
    void paintBoxes(const std::vector<QWidget*>& boxes, const QColor& text, const QColor& base);
    void whiteBoxes();
    void markStep(QLineEdit* box, bool marked);
    void update();
    bool writeBoxes();
    void endRecordChange();
    void refuseNumber();
    // The discount box's number check, when it is left or stepped past:
    // SkipSelectAll cleared, then a number is put in its "0.00" form (true);
    // a number past the bound of typed amounts gives the "Number Too Large"
    // warning and stays to be edited, anything else gives a beep and "0.00"
    // in the box, and both set SkipSelectAll.
    bool checkDiscount();
    void discountLeft();
    // Tells the operator why a report has no totals.
    void reportFailed(const ReportOutcome& r);
    // The register report has replaced the selection: run it again, on its
    // first row, unless the operator stopped the view.
    void afterRegisterReport(const ReportOutcome& r);
    void loadCaptions();
    void storeCaption(int index);
    void move(int how);

    const RegisterConfig& config_;
    std::unique_ptr<RegisterRecords> records_;
    std::shared_ptr<platform::Database> constant_;
    qint64 captionRow_ = 0;
    std::array<QString, 5> storedCaptions_;
    std::unique_ptr<RegisterLock> lock_;
    QString loadError_;
    RecordState state_ = RecordState::Browsing;
    data::ValueList values_;
    QString sortEntry_;
    std::unique_ptr<RecordsetRows> reportRows_;
    // The register report's walk selected the owing rows alone.
    bool reportOwing_ = false;
    std::vector<bool> stepMarks_;
    bool TurnOffT11LF = false;
    bool fillingList_ = false;
    ui::WindowKeys* keys_ = nullptr;
};

} // namespace bv::registers
