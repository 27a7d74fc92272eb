#include "stock/ticket_settings.h"

#include "data/number_text.h"
#include "data/schema.h"
#include "platform/db.h"

#include <functional>

namespace bv::stock {

namespace {

struct Column {
    QString name;
    std::function<QString*(TicketSettings&)> text; // a text column, or
    std::function<bool*(TicketSettings&)> flag;    // a yes/no column
};

#define BV_TEXT(column, member)                                                                    \
    Column {                                                                                       \
        QStringLiteral(column), [](TicketSettings& s) { return &s.member; }, nullptr               \
    }
#define BV_FLAG(column, member)                                                                    \
    Column {                                                                                       \
        QStringLiteral(column), nullptr, [](TicketSettings& s) { return &s.member; }               \
    }

// The one map between columns and members, in the record's order.
const std::vector<Column>& columns() {
    static const std::vector<Column> all = [] {
        std::vector<Column> c = {
            BV_TEXT("LSM", LSM),
            BV_TEXT("TSM", TSM),
            BV_TEXT("GBC", GBC),
            BV_TEXT("GBR", GBR),
            BV_TEXT("Across", Across),
            BV_TEXT("Down", Down),
            BV_TEXT("NoOfPages", NoOfPages),
            BV_TEXT("AutoCount", AutoCount),
            BV_TEXT("LorP", LorP),
            BV_FLAG("Coy", Coy),
            BV_FLAG("ItemName", ItemName),
            BV_FLAG("StockNo", StockNoOn),
            BV_FLAG("NPET", NPET),
            BV_FLAG("NPIT", NPIT),
            BV_FLAG("SPET", SPET),
            BV_FLAG("SPIT", SPITOn),
            BV_FLAG("ScriptOn", ScriptOn),
            BV_FLAG("BC", BC),
            BV_FLAG("Strikeout", Strikeout),
            BV_FLAG("SPText", SPText),
            BV_FLAG("ScriptAuto", ScriptAuto),
            BV_FLAG("YN1", CheckDigits),
            BV_TEXT("T1", BarcodeType),
            BV_TEXT("Company", Company),
            BV_TEXT("Invent", Invent),
            BV_TEXT("ExclTax", ExclTax),
            BV_TEXT("InclTax", InclTax),
            BV_TEXT("NormalPP", NormalPP),
            BV_TEXT("SpecialPP", SpecialPP),
            BV_TEXT("Script", ScriptText),
        };
        const auto line = [](int i) { return static_cast<size_t>(i); };
        for (int i = 0; i < kTicketLines; ++i)
            c.push_back({QStringLiteral("FN%1").arg(i),
                         [i, line](TicketSettings& s) { return &s.Fonts[line(i)].name; }, nullptr});
        for (int i = 0; i < kTicketLines; ++i)
            c.push_back({QStringLiteral("FS%1").arg(i),
                         [i, line](TicketSettings& s) { return &s.Fonts[line(i)].size; }, nullptr});
        for (int i = 0; i < kTicketLines; ++i)
            c.push_back({QStringLiteral("FC%1").arg(i),
                         [i, line](TicketSettings& s) { return &s.Fonts[line(i)].colour; },
                         nullptr});
        for (int i = 0; i < kTicketLines; ++i)
            c.push_back({QStringLiteral("BF%1").arg(i), nullptr,
                         [i, line](TicketSettings& s) { return &s.Fonts[line(i)].bold; }});
        for (int i = 0; i < kTicketLines; ++i)
            c.push_back({QStringLiteral("IF%1").arg(i), nullptr,
                         [i, line](TicketSettings& s) { return &s.Fonts[line(i)].italic; }});
        return c;
    }();
    return all;
}

#undef BV_TEXT
#undef BV_FLAG

const Column* find(const QString& name) {
    for (const Column& c : columns())
        if (c.name.compare(name, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

} // namespace

const QStringList& ticketSettingsColumns() {
    static const QStringList names = [] {
        QStringList out;
        for (const Column& c : columns())
            out.append(c.name);
        return out;
    }();
    return names;
}

bool isTicketFlag(const QString& column) {
    const Column* c = find(column);
    return c && c->flag;
}

QVariant TicketSettings::value(const QString& column) const {
    const Column* c = find(column);
    if (!c) return {};
    auto& self = const_cast<TicketSettings&>(*this);
    return c->flag ? QVariant(*c->flag(self)) : QVariant(*c->text(self));
}

bool TicketSettings::setValue(const QString& column, const QVariant& value) {
    const Column* c = find(column);
    if (!c) return false;
    if (c->flag)
        *c->flag(*this) = value.toBool();
    else
        *c->text(*this) = value.isNull() ? QString() : value.toString();
    return true;
}

QStringList TicketSettings::differences(const TicketSettings& other) const {
    QStringList out;
    for (const Column& c : columns())
        if (value(c.name) != other.value(c.name)) out.append(c.name);
    return out;
}

TicketSettings TicketSettings::fresh() {
    TicketSettings s;
    const data::TableDef* table =
        data::findTable(QStringLiteral("Prefs.mdb"), QStringLiteral("TicketSettings"));
    if (!table) return s;
    for (const data::FieldDef& f : table->fields)
        if (f.kind != data::FieldKind::Key) s.setValue(f.name, f.initial);
    return s;
}

namespace {

const QString kTable = QStringLiteral("TicketSettings");

const data::TableDef& ticketTable() {
    static const data::TableDef* table = data::findTable(QStringLiteral("Prefs.mdb"), kTable);
    return *table;
}

bool isNumberColumn(const QString& column) {
    const data::FieldDef* f = data::findField(ticketTable(), column);
    return f && f->kind == data::FieldKind::Number;
}

} // namespace

TicketSettingsRow::TicketSettingsRow(std::shared_ptr<platform::Database> prefs)
    : db_(std::move(prefs)) {
    QStringList names;
    std::vector<platform::Row> rows = db_->query(
        QStringLiteral("SELECT * FROM %1 ORDER BY ID LIMIT 1").arg(platform::quoteIdentifier(kTable)),
        {}, &names);
    if (rows.empty()) {
        std::vector<QVariant> params;
        db_->exec(data::initialRowInsert(ticketTable(), &params), params);
        rows = db_->query(QStringLiteral("SELECT * FROM %1 ORDER BY ID LIMIT 1")
                              .arg(platform::quoteIdentifier(kTable)),
                          {}, &names);
        if (rows.empty()) throw platform::DbError(QStringLiteral("The ticket settings are missing."));
    }
    const platform::Row& row = rows.front();
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].compare(QStringLiteral("ID"), Qt::CaseInsensitive) == 0) {
            key_ = row[static_cast<size_t>(i)].toLongLong();
            continue;
        }
        QVariant v = row[static_cast<size_t>(i)];
        // A number column reads as the box would show it: "300", "2.5".
        if (isNumberColumn(names[i]) && !v.isNull()) v = data::plainNumber(v.toDouble());
        stored_.setValue(names[i], v);
    }
}

QStringList TicketSettingsRow::pending(const TicketSettings& now, bool withType) const {
    QStringList out = now.differences(stored_);
    if (!withType) out.removeAll(QStringLiteral("T1"));
    return out;
}

TicketSettingsRow::Saved TicketSettingsRow::save(const TicketSettings& now, bool withType,
                                                 QString* column) {
    const QStringList changed = pending(now, withType);
    if (changed.isEmpty()) return Saved::Written;
    QStringList sets;
    platform::Params params;
    for (const QString& name : changed) {
        QVariant v = now.value(name);
        if (isTicketFlag(name)) {
            v = v.toBool() ? 1 : 0;
        } else if (isNumberColumn(name)) {
            if (!data::isStrictNumber(v.toString())) {
                if (column) *column = name;
                return Saved::NotANumber;
            }
            v = data::parseNumber(v.toString());
        }
        sets.append(platform::quoteIdentifier(name) + QStringLiteral(" = ?"));
        params.push_back(v);
    }
    params.push_back(key_);
    db_->exec(QStringLiteral("UPDATE %1 SET %2 WHERE ID = ?")
                  .arg(platform::quoteIdentifier(kTable), sets.join(QStringLiteral(", "))),
              params);
    for (const QString& name : changed)
        stored_.setValue(name, now.value(name));
    return Saved::Written;
}

} // namespace bv::stock
