#include "startup/settings_summary.h"

namespace bv::startup {

using namespace Qt::StringLiterals;

namespace {

SummaryValue onOff(bool on) {
    return on ? SummaryValue{u"ON"_s, kSummaryOn} : SummaryValue{u"OFF"_s, kSummaryOff};
}

} // namespace

SettingsSummary settingsSummary(const std::function<bool(const QString&)>& flag,
                                bool includeOnPrint) {
    SettingsSummary s;
    s.stockControl = onOff(flag(u"StockCon1"_s));
    s.autoDiscount = onOff(flag(u"DCYN"_s));
    QString rounding = u"OFF"_s;
    if (flag(u"Round1"_s))
        rounding = u"UP"_s;
    else if (flag(u"Round2"_s))
        rounding = u"DOWN"_s;
    else if (flag(u"Round4"_s))
        rounding = u"NEAREST"_s;
    s.rounding = {rounding, kSummaryRounding};
    const bool hardCopy = flag(u"DefPrint"_s) && includeOnPrint;
    s.hardCopy = onOff(hardCopy);
    s.letterhead = onOff(hardCopy && flag(u"CoyCheck"_s));
    s.pricesIncludeTax = onOff(hardCopy && flag(u"PrintTax"_s));
    return s;
}

} // namespace bv::startup
