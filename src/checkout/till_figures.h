// The till balance: the float put in at the start of a period, the additions
// and withdrawals made by hand, and the turnover taken by sales. The four
// stored figures are fields of the settings record (StartBalance, AddWith,
// Turnover, TillBalance); the window holds them in its boxes for the run.
#pragma once

#include "settings/box_texts.h"

#include <QString>

#include <optional>

namespace bv::platform {
class Database;
}

namespace bv::checkout {

enum class TillBox {
    StartBalance,   // "Float (Start Balance)"
    AdditionEntry,  // Text2, an addition to record now
    AdditionsTotal, // Text1, stored as AddWith
    Turnover,
    TillBalance,
    Count
};

// The four figures as the settings record holds them (number texts).
struct TillFigures {
    QString StartBalance;
    QString AddWith;
    QString Turnover;
    QString TillBalance;
};

class TillModel {
public:
    TillModel();

    const QString& text(TillBox b) const { return boxes_.text(b); }
    double number(TillBox b) const { return boxes_.number(b); }
    // A box's new text; the balance follows the float, the turnover and the
    // entry at once.
    void setText(TillBox b, const QString& t);

    // The stored figures into the boxes: formatted "0.00" at the automatic
    // restore of the first opening, as stored by Restore Balances. A field
    // that could not be read (nullopt) leaves its box alone.
    struct Stored {
        std::optional<QString> StartBalance, AddWith, Turnover, TillBalance;
    };
    void restore(const Stored& stored, bool formatted);
    // Empty Till: every box to "0" (nothing is stored until OK).
    void emptyTill();
    // OK: the entry folded into the total; returns the figures to store and
    // leaves the entry at "0".
    TillFigures ok();
    // The figures the boxes hold now.
    TillFigures figures() const;
    // A committed sale's total added to the turnover.
    void addTurnover(double chargeTotal);

    // Leaving the float or the entry: false when the text is not a number
    // within the bound, refused as the number check refuses it
    // (settings::refuseAmount: "0.00" after a beep, or the text kept after
    // the "Number Too Large" warning).
    bool leave(TillBox b);
    // OK's first step: the float and the entry checked again as on leaving
    // (Enter presses OK from inside the box). The first that fails has been
    // refused as on leaving and is returned for the focus.
    std::optional<TillBox> recheck();

private:
    void set(TillBox b, const QString& t);
    settings::BoxTexts<TillBox, static_cast<std::size_t>(TillBox::Count)> boxes_;
};

// The figures a committed sale leaves: the turnover raised by the charge
// and the balance by the same rule as the window's.
TillFigures figuresAfterSale(const TillFigures& before, const QString& additionEntry,
                             double chargeTotal);

// Reads and writes the four fields of the settings record (Constant.mdb
// Table2). Reading gives nullopt for a field that is NULL. Writing changes
// only these four fields; `schema` is where Constant.mdb is on the
// connection, as data::FileSet::schema gives it. Both throw
// platform::DbError.
TillModel::Stored readTillFigures(platform::Database& constant);
void writeTillFigures(platform::Database& constant, const TillFigures& figures,
                      const QString& schema = QStringLiteral("main"));

} // namespace bv::checkout
