#include "checkout/till_figures.h"

#include "data/number_text.h"
#include "platform/db.h"
#include "platform/seams.h"
#include "settings/conventions.h"

namespace bv::checkout {

using data::formatMoney;

namespace {

double balanceOf(double start, double turnover, double additions, double entry) {
    return start + turnover + additions + entry;
}

} // namespace

TillModel::TillModel() {
    // The design texts; the read-only figures start at "0.00" so that even
    // a period begun without its stored figures stores numbers.
    boxes_.assign(TillBox::StartBalance, QStringLiteral("0"));
    boxes_.assign(TillBox::AdditionEntry, QStringLiteral("0"));
    for (TillBox b : {TillBox::AdditionsTotal, TillBox::Turnover, TillBox::TillBalance})
        boxes_.assign(b, QStringLiteral("0.00"));
}

void TillModel::setText(TillBox b, const QString& t) {
    set(b, t);
}

void TillModel::set(TillBox b, const QString& t) {
    if (!boxes_.assign(b, t)) return;
    if (b == TillBox::StartBalance || b == TillBox::Turnover || b == TillBox::AdditionEntry)
        boxes_.assign(TillBox::TillBalance, formatMoney(balanceOf(number(TillBox::StartBalance),
                                                                  number(TillBox::Turnover),
                                                                  number(TillBox::AdditionsTotal),
                                                                  number(TillBox::AdditionEntry))));
}

void TillModel::restore(const Stored& stored, bool formatted) {
    auto put = [&](TillBox b, const std::optional<QString>& v) {
        if (v) set(b, formatted ? formatMoney(data::parseNumber(*v)) : *v);
    };
    put(TillBox::StartBalance, stored.StartBalance);
    put(TillBox::AdditionsTotal, stored.AddWith);
    put(TillBox::Turnover, stored.Turnover);
    put(TillBox::TillBalance, stored.TillBalance);
}

void TillModel::emptyTill() {
    for (TillBox b : {TillBox::StartBalance, TillBox::AdditionsTotal, TillBox::AdditionEntry,
                      TillBox::Turnover, TillBox::TillBalance})
        set(b, QStringLiteral("0"));
}

TillFigures TillModel::ok() {
    set(TillBox::AdditionsTotal,
        formatMoney(number(TillBox::AdditionEntry) + number(TillBox::AdditionsTotal)));
    const TillFigures stored = figures();
    set(TillBox::AdditionEntry, QStringLiteral("0"));
    return stored;
}

TillFigures TillModel::figures() const {
    return {text(TillBox::StartBalance), text(TillBox::AdditionsTotal), text(TillBox::Turnover),
            text(TillBox::TillBalance)};
}

void TillModel::addTurnover(double chargeTotal) {
    set(TillBox::Turnover, formatMoney(number(TillBox::Turnover) + chargeTotal));
}

bool TillModel::leave(TillBox b) {
    if (b != TillBox::StartBalance && b != TillBox::AdditionEntry) return true;
    if (data::isStrictAmount(text(b))) return true;
    set(b, settings::refuseAmount(text(b), QStringLiteral("0.00")));
    return false;
}

std::optional<TillBox> TillModel::recheck() {
    for (TillBox b : {TillBox::StartBalance, TillBox::AdditionEntry})
        if (!leave(b)) return b;
    return std::nullopt;
}

TillFigures figuresAfterSale(const TillFigures& before, const QString& additionEntry,
                             double chargeTotal) {
    using data::parseNumber;
    TillFigures after = before;
    const double turnover = parseNumber(before.Turnover) + chargeTotal;
    after.Turnover = formatMoney(turnover);
    after.TillBalance =
        formatMoney(balanceOf(parseNumber(before.StartBalance), turnover,
                              parseNumber(before.AddWith), parseNumber(additionEntry)));
    return after;
}

TillModel::Stored readTillFigures(platform::Database& constant) {
    const auto rows = constant.query(QStringLiteral(
        "SELECT StartBalance, AddWith, Turnover, TillBalance FROM Table2 ORDER BY ID LIMIT 1"));
    TillModel::Stored s;
    if (rows.empty()) return s;
    auto field = [&](int i) -> std::optional<QString> {
        const QVariant& v = rows.front()[i];
        if (v.isNull()) return std::nullopt;
        return v.toString();
    };
    s.StartBalance = field(0);
    s.AddWith = field(1);
    s.Turnover = field(2);
    s.TillBalance = field(3);
    return s;
}

void writeTillFigures(platform::Database& constant, const TillFigures& f, const QString& schema) {
    // The schema comes from the program's own list of attached files.
    const int changed = constant.exec(
        QStringLiteral("UPDATE %1.Table2 SET StartBalance = ?, AddWith = ?, Turnover = ?, "
                       "TillBalance = ? WHERE ID = (SELECT MIN(ID) FROM %1.Table2)")
            .arg(schema),
        {f.StartBalance, f.AddWith, f.Turnover, f.TillBalance});
    if (changed != 1)
        throw platform::DbError(QStringLiteral("The till figures could not be stored: the settings "
                                               "record of Constant.mdb is missing."));
}

} // namespace bv::checkout
