#include "startup/maintenance.h"

#include "core/state.h"
#include "sales/item_grid.h"

#include <QRegularExpression>

namespace bv::startup {

using namespace Qt::StringLiterals;

std::optional<HubGate> hubGate(HubItem item) {
    using settings::RefusalForm;
    switch (item) {
    case HubItem::TillBalance:
        return HubGate{u"TillAccess"_s, u"Enter Administrator Password to review balances."_s,
                       u"Balances"_s, RefusalForm::PasswordFailOrCancelled};
    case HubItem::UserSetup:
        return HubGate{u"UserSetup"_s,
                       u"Enter Administrator Password to access User Names and Passwords."_s,
                       u"User Names and Passwords"_s, RefusalForm::Standard};
    case HubItem::ResetSerial:
        return HubGate{{},
                       u"The Serial No which appears on receipts; invoices etc is auto-generated "
                       "sequentially (from your server if you are connected on a network). If "
                       "you wish to start the counter at a new number, enter Administrator "
                       "Password to reset Serial No counter."_s,
                       u"Enter Admin Password"_s,
                       RefusalForm::Standard};
    case HubItem::Reports:
        return HubGate{{},
                       u"Enter Administrator Password to access Reports."_s,
                       u"Restricted Access"_s,
                       RefusalForm::Standard};
    case HubItem::StockDatabase:
        return HubGate{u"StockDB"_s, u"Enter Administrator Password to access Stock Database."_s,
                       u"Restricted Access"_s, RefusalForm::Standard};
    case HubItem::GroupTitles:
        return HubGate{u"CatSetup"_s, u"Enter Administrator Password to access Group names."_s,
                       u"Restricted Access"_s, RefusalForm::Standard};
    case HubItem::TrashStock:
        return HubGate{{},
                       u"WARNING! This button will erase all stock records. Use with utmost "
                       "caution! If you wish to proceed, enter your Administrator Password to "
                       "begin record destruction."_s,
                       u"Trash Stock Database"_s,
                       RefusalForm::Standard};
    case HubItem::Preferences:
        return HubGate{{},
                       u"Enter Administrator Password to access Preferences and other "
                       "maintenance settings."_s,
                       u"Restricted Access"_s,
                       RefusalForm::Standard};
    case HubItem::Customers:
    case HubItem::Suppliers:
        break;
    }
    return std::nullopt;
}

bool hubItemAsks(HubItem item, const std::function<bool(const QString&)>& flag) {
    const std::optional<HubGate> gate = hubGate(item);
    if (!gate) return false;
    return gate->setting.isEmpty() || flag(gate->setting);
}

// ------------------------------------------------------------ serial reset

std::optional<qint64> parseStartNumber(const QString& answer) {
    static const QRegularExpression form(u"^([+-]?)(\\d+)(?:\\.(\\d*))?$"_s);
    const QRegularExpressionMatch m = form.match(answer.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    if (m.captured(1) == u"-"_s) {
        // Only "-0" and its fractions could still be 1 or more: none can.
        return std::nullopt;
    }
    // Whole digits beyond the counter's range are refused before any sum
    // can overflow.
    QString digits = m.captured(2);
    while (digits.size() > 1 && digits.front() == u'0')
        digits.remove(0, 1);
    if (digits.size() > 12) return std::nullopt;
    qint64 whole = digits.toLongLong();
    // Half to even, on the decimal digits as typed, so no binary fraction
    // turns 12.5 into 12.4999.
    const QString fraction = m.captured(3);
    if (!fraction.isEmpty()) {
        const QChar first = fraction.front();
        const bool restNonZero = fraction.mid(1).contains(QRegularExpression(u"[1-9]"_s));
        if (first > u'5' || (first == u'5' && restNonZero) ||
            (first == u'5' && !restNonZero && whole % 2 == 1))
            ++whole;
    }
    if (whole < 1 || whole > data::kRefNumberCeiling) return std::nullopt;
    return whole;
}

platform::InputBoxRequest startNumberBox() {
    platform::InputBoxRequest box;
    box.prompt =
        u"Type in your required Start Number (Integers only). NOTE 1: To avoid record "
        "conflict, it is not recommended that you reuse previously-used number sequences "
        "unless you have trashed your Records databases prior. Note2: Note: If your computer "
        "is networked, the Serial No is set Globally - ie: Sequential serial numbers are "
        "maintained only through the server assigned under Preferences."_s;
    box.title = u"Start Ref No"_s;
    box.defaultText = u"1001"_s;
    return box;
}

platform::MsgBoxRequest integerRequiredBox() {
    platform::MsgBoxRequest box;
    box.text = u"Please try again. Start Number must be integer!"_s;
    box.title = u"Integer Required"_s;
    box.icon = platform::MsgIcon::Warning;
    return box;
}

platform::MsgBoxRequest resetFailedBox(const QString& engineMessage) {
    platform::MsgBoxRequest box;
    box.text =
        u"The Serial No counter could not be reset; it keeps its number.\n\n"_s + engineMessage;
    box.title = u"Serial No Not Reset"_s;
    box.icon = platform::MsgIcon::Warning;
    return box;
}

void resetSerialCounter(data::MultiUserInterlock& interlock, qint64 startNumber) {
    interlock.SetRefNumber(startNumber - 1);
    core::SaleHeader& sale = core::state().sale;
    // A sale that already holds its number keeps it: taking the new start
    // number as well would give it to this sale and to the next one.
    if (!sale.RefNumberAllocated) sale.CurrentRefNumber = static_cast<std::int32_t>(startNumber);
}

// ------------------------------------------------------------- price level

PriceLevelEntry enterPriceLevel(const QString& typed, const QString& inForce) {
    const QString text = typed.trimmed();
    if (text.isEmpty()) return {u"Price A"_s, false};
    for (const QString& level : sales::priceLevelNames())
        if (level.compare(text, Qt::CaseInsensitive) == 0) return {level, false};
    return {priceLevelInForce(inForce), true};
}

QString priceLevelInForce(const QString& stored) {
    for (const QString& level : sales::priceLevelNames())
        if (level == stored) return level;
    return u"Price A"_s;
}

} // namespace bv::startup
