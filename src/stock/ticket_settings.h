// The ticket settings: the one row of TicketSettings in the till's own
// Prefs.mdb, as the ticket writer's boxes hold it (numbers as the texts
// typed, ticks as flags), and the one map between its columns and the
// members here.
//
// Some columns share their names with fields of other records (T1 and YN1
// of the settings record and of the global record, StockNo of a stock item,
// Script, SPIT of a price level); their members here have names of their
// own, so nobody mixes them up: BarcodeType, CheckDigits, ScriptText,
// StockNoOn, SPITOn.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <memory>
#include <vector>

namespace bv::platform {
class Database;
}

namespace bv::stock {

// The seven lines of a label, numbered as their font fields are (FN0 to
// FN6); they are drawn in another order (labelLineOrder).
enum class TicketLine {
    Company = 0,
    ItemName,
    StockNo,
    NormalPrice,
    SpecialPrice,
    Barcode,
    Script
};
inline constexpr int kTicketLines = 7;

struct TicketLineFont {
    QString name;        // FNn
    QString size;        // FSn, points
    QString colour;      // FCn, a number of the 16-colour palette
    bool bold = false;   // BFn
    bool italic = false; // IFn
};

struct TicketSettings {
    // Layout, in twips and counts, as typed.
    QString LSM, TSM, GBC, GBR;
    QString Across, Down, NoOfPages;
    QString AutoCount; // "No change", or labels per item
    QString LorP;      // "Portrait", "Landscape" or "Roll"

    // The lines printed.
    bool Coy = false;
    bool ItemName = false;
    bool StockNoOn = false; // column StockNo
    bool ScriptOn = false;
    bool NPET = false;
    bool NPIT = false;
    bool SPET = false;
    bool SPITOn = false; // column SPIT
    bool BC = false;
    bool Strikeout = false;
    bool SPText = false; // stored, not used
    bool ScriptAuto = false;

    // The barcode panel.
    bool CheckDigits = false; // column YN1
    QString BarcodeType;      // column T1: the type last saved

    // Texts of the label.
    QString Company, Invent, ExclTax, InclTax, NormalPP, SpecialPP;
    QString ScriptText; // column Script

    std::array<TicketLineFont, kTicketLines> Fonts;

    TicketLineFont& font(TicketLine line) { return Fonts[static_cast<size_t>(line)]; }
    const TicketLineFont& font(TicketLine line) const { return Fonts[static_cast<size_t>(line)]; }

    // A field by its column name (any case); an unknown name reads as an
    // invalid value and sets nothing (false).
    QVariant value(const QString& column) const;
    bool setValue(const QString& column, const QVariant& value);

    // The columns that differ between two settings (what a save writes).
    QStringList differences(const TicketSettings& other) const;

    // The row as a fresh Prefs.mdb holds it.
    static TicketSettings fresh();
};

// The one row of TicketSettings in the till's own Prefs.mdb, as stored, and
// the writes of the ticket writer's boxes to it: only the columns that
// changed, in one UPDATE.
class TicketSettingsRow {
public:
    // Reads the row; a file whose table has lost it gets a fresh one.
    // Throws DbError.
    explicit TicketSettingsRow(std::shared_ptr<platform::Database> prefs);

    const TicketSettings& stored() const { return stored_; }

    // The columns of `now` that differ from the row as stored; the barcode
    // type (T1) among them only `withType`, since only "&Save Settings"
    // writes it.
    QStringList pending(const TicketSettings& now, bool withType) const;

    enum class Saved { Written, NotANumber };
    // Writes the pending columns. A margin or gap whose text is not a
    // number has no place in its number column: nothing is written and
    // NotANumber comes back, with the column in `column`. Throws DbError
    // (nothing written).
    Saved save(const TicketSettings& now, bool withType, QString* column = nullptr);

private:
    std::shared_ptr<platform::Database> db_;
    qint64 key_ = 0;
    TicketSettings stored_;
};

// The columns of TicketSettings, in the record's order, ID left out.
const QStringList& ticketSettingsColumns();
// The flags among them.
bool isTicketFlag(const QString& column);

} // namespace bv::stock
