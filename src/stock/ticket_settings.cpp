#include "stock/ticket_settings.h"

#include "data/schema.h"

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

} // namespace bv::stock
