// The ticket writer "Brevant Ticket Writer": sheets of shelf tickets and
// barcode labels for the stock window's items, previewed on the listing page
// or printed on the ticket printer.
//
// The window is a view over the logic beside it: its boxes are the ticket
// settings (ticket_settings.h), bound to the one row of TicketSettings in
// the till's own Prefs.mdb; the barcode panel encodes through
// barcode_encoders.h; Preview and Print hand the boxes and a cursor over the
// stock window's selection to the label engine (label_engine.h).
//
// The stock window opens it with "Tic&ket Writer" (Form60::PreCmd18Click),
// which writes the current item into the item boxes, the barcode first; the
// listing page's Close comes back through backFromPreview().
#pragma once

#include "stock/barcode_encoders.h"
#include "stock/label_engine.h"
#include "stock/ticket_settings.h"
#include "ui/forms_ui.h"

#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace bv::ui {
class ScreenSurface;
class ToolIcon;
} // namespace bv::ui

namespace bv::stock {

class Form9;

// The stock window's selection as the ticket writer steps through it: a step
// moves the stock window to its next item as its Next does, and the item is
// the one its hand-over would write into the ticket writer's boxes; the end
// is the shared EndOfStockSelection. The two windows are written once at the
// end of each sheet, on the item the run stopped on, rather than at every
// step; the barcode is encoded again only when its text changes, as the
// Barcode Text box does. Without a stock file each step is the stock
// window's PreCmd9Click and PreCmd18Click, whose warning comes every time.
class StockWindowCursor final : public StockCursor {
public:
    explicit StockWindowCursor(Form9& writer) : writer_(writer) {}
    TicketItem current() override;
    void next() override;
    bool endOfSelection() const override;
    void clearEndOfSelection() override;
    void sheetEnded() override;

private:
    Form9& writer_;
    // Stepped past the item the windows show; `item_` is the one stepped to.
    bool stepped_ = false;
    TicketItem item_;
    // The barcode text last encoded and what the encoding left.
    QString code_;
};

class Form9 : public ui::FormBase {
    Q_OBJECT
public:
    Form9();
    ~Form9() override;

    // --- "Print Settings" ---------------------------------------------------
    QLineEdit* Text6 = nullptr;   // LSM "Left Start Margin (twips)"
    QLineEdit* Text8 = nullptr;   // TSM "Top Start Margin (twips)"
    QLineEdit* Text3 = nullptr;   // GBC "Column Gap (twips)"
    QLineEdit* Text7 = nullptr;   // GBR "Row gap (twips)"
    QComboBox* Combo2 = nullptr;  // Across "# Impressions across"
    QComboBox* Combo4 = nullptr;  // Down "# Impressions down"
    QComboBox* Combo6 = nullptr;  // NoOfPages "Number of pages"
    QComboBox* Combo27 = nullptr; // AutoCount "Inventory item count before auto-change"
    QListWidget* List1 = nullptr; // LorP "Orientation"

    // --- "Print Options" ----------------------------------------------------
    QCheckBox* Check25 = nullptr; // Coy "Company"
    QCheckBox* Check3 = nullptr;  // ItemName "Item Name"
    QCheckBox* Check4 = nullptr;  // StockNo "Stock No"
    QCheckBox* Check11 = nullptr; // ScriptOn "Script"
    QCheckBox* Check6 = nullptr;  // NPET "Normal Price Excl Tax"
    QCheckBox* Check7 = nullptr;  // NPIT "Normal Price Incl Tax"
    QCheckBox* Check8 = nullptr;  // SPET "Special Price Excl Tax"
    QCheckBox* Check9 = nullptr;  // SPIT "Special Price Incl Tax"
    QCheckBox* Check5 = nullptr;  // BC "Barcode"
    QCheckBox* Check16 = nullptr; // Strikeout "Strike-thru Normal Price?"

    // --- "Label Information": texts and the item boxes ------------------------
    QPushButton* Command5 = nullptr; // "<"
    QPushButton* Command6 = nullptr; // ">"
    QLineEdit* Text16 = nullptr;     // Company
    QLineEdit* Text2 = nullptr;      // "Item  Name": the item's Item
    QLineEdit* Text13 = nullptr;     // Invent ("Inv No")
    QLineEdit* Text4 = nullptr;      // the item's StockNo
    QComboBox* Combo23 = nullptr;    // NormalPP, "Price Prefix" of the normal price
    QComboBox* Combo10 = nullptr;    // SpecialPP, "Price Prefix" of the special price
    QLineEdit* Text9 = nullptr;      // normal price excl tax
    QLineEdit* Text10 = nullptr;     // normal price incl tax (SPITA)
    QLineEdit* Text11 = nullptr;     // special price excl tax
    QLineEdit* Text12 = nullptr;     // special price incl tax (SPITS)
    QLineEdit* Text14 = nullptr;     // ExclTax ("excl tax")
    QLineEdit* Text15 = nullptr;     // InclTax ("incl tax")
    QLineEdit* Text5 = nullptr;      // Script, bound
    QCheckBox* Check26 = nullptr;    // ScriptAuto "Auto-fill?"

    // --- the font table, by line (TicketLine) ---------------------------------
    struct FontRow {
        QComboBox* name = nullptr;   // FNn
        QComboBox* size = nullptr;   // FSn
        QComboBox* colour = nullptr; // FCn
        QCheckBox* bold = nullptr;   // BFn
        QCheckBox* italic = nullptr; // IFn
    };
    std::array<FontRow, kTicketLines> Fonts{};
    const FontRow& fontRow(TicketLine line) const { return Fonts[static_cast<size_t>(line)]; }

    // --- the barcode panel --------------------------------------------------
    QLineEdit* Text1 = nullptr;       // "Barcode Text"
    QComboBox* ctype = nullptr;       // "Barcode Type"
    QCheckBox* CheckDigit = nullptr;  // YN1 "Include check-digits"
    QPushButton* Command8 = nullptr;  // "Cop&y"
    QPushButton* Command7 = nullptr;  // "Fill &Fonts"
    QLineEdit* required = nullptr;    // "Modified Barcode text": BarcodeText
    QCheckBox* Check27 = nullptr;     // "Barcode font?"
    ui::ScreenSurface* RequiredBars = nullptr; // our bars over the result box

    // --- commands and icons -------------------------------------------------
    QPushButton* Command3 = nullptr; // "&Save Settings"
    QPushButton* Command4 = nullptr; // "Pre&view"
    QPushButton* Command1 = nullptr; // "&Print"
    QPushButton* Command2 = nullptr; // "&Close"
    ui::ToolIcon* InfoIcon = nullptr;     // "Ticket Writer Information"
    ui::ToolIcon* ColourIcon = nullptr;   // "Select QB Color"
    ui::ToolIcon* AutoFillIcon = nullptr; // "Auto-Fill"
    ui::ToolIcon* BarcodeIcon = nullptr;  // "Barcodes"

    void Form_Load() override;
    void Form_Activate() override;

    void Command1_Click(); // Print
    void Command2_Click(); // Close
    void Command3_Click(); // Save Settings
    void Command4_Click(); // Preview
    void Command5_Click(); // <
    void Command6_Click(); // >
    void Command7_Click(); // Fill Fonts
    void Command8_Click(); // Copy
    void Check27_Click();  // Barcode font?

    // MakeBarcode: encodes the barcode text in the type of the type box,
    // with the check-digit tick, and shows the result; a type name not
    // (yet) complete changes nothing.
    void MakeBarcode();
    // The working strings of the last encoding.
    const BarcodeResult& barcode() const { return barcode_; }

    // The boxes as ticket settings (the barcode type as last stored: only
    // Save takes the type box's text).
    TicketSettings boxSettings() const;
    // The item boxes as the labels print them.
    TicketItem ticketItem() const;
    // The settings row, when Prefs.mdb could be read.
    const TicketSettingsRow* settingsRow() const { return row_.get(); }

    // The listing page's Close after a preview: enabled again, the focus in
    // the barcode text with all of it selected.
    void backFromPreview();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildPrintSettings();
    void buildPrintOptions();
    void buildLabelInformation();
    void buildBarcodePanel(QWidget* frame, int y);
    void buildCommands();
    void connectControls();
    void bindSettings();
    void showSettings(const TicketSettings& s);
    void applyRollRule();
    void showResult();
    void setResultFont();
    // Writes the pending boxes (and the type with `withType`); a failure is
    // shown as "Settings Error" and gives false.
    bool saveSettings(bool withType);

    std::unique_ptr<TicketSettingsRow> row_;
    // Every bound box with its column.
    std::vector<std::pair<QString, QWidget*>> bound_;
    BarcodeResult barcode_;
    BarPattern bars_;
    // The result box's font sizes follow the window's scale.
    double resultScale_ = 1;
    bool NoMoreCtype = false;
};

} // namespace bv::stock
