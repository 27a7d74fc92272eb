#include "startup/log_in.h"

#include "core/state.h"
#include "settings/settings_store.h"

#include <QLocale>
#include <QRegularExpression>

namespace bv::startup {

Identification identifyOperator(int securityMode, const std::optional<QString>& chosenName,
                                const QString& typed, const PasswordOwner& ownerOf) {
    Identification id;
    if (securityMode == 1) {
        if (!chosenName || chosenName->trimmed().isEmpty()) {
            id.refusal = LoginRefusal::NoName;
            return id;
        }
        id.identified = true;
        id.user = *chosenName;
    } else if (securityMode == 2) {
        if (typed.isEmpty()) {
            id.refusal = LoginRefusal::NoPassword;
            return id;
        }
        const std::optional<QString> owner = ownerOf ? ownerOf(typed) : std::nullopt;
        if (!owner) {
            id.refusal = LoginRefusal::WrongPassword;
            return id;
        }
        id.identified = true;
        id.user = *owner;
    }
    return id;
}

platform::MsgBoxRequest refusalMessage(LoginRefusal refusal) {
    platform::MsgBoxRequest r;
    r.icon = platform::MsgIcon::Warning;
    switch (refusal) {
    case LoginRefusal::NoName:
        r.text = QStringLiteral("Please select user Name from list.");
        r.title = QStringLiteral("No Name Selected");
        break;
    case LoginRefusal::NoPassword:
        r.text = QStringLiteral("Please type in user Password. Remember passwords are "
                                "case-sensitive.");
        r.title = QStringLiteral("No Password Entered");
        break;
    case LoginRefusal::WrongPassword:
        r.text = QStringLiteral("Incorrect Password or cancelled! Passwords are case-sensitive - "
                                "please try again.");
        r.title = QStringLiteral("Wrong User Password");
        break;
    case LoginRefusal::None:
        break;
    }
    return r;
}

void startLogInOk(core::AppState& s, settings::SettingsStore& settings, bool saleOpen) {
    if (!saleOpen) s.sale.RefNumberAllocated = false;
    // The next operator's sale starts without the last one's customer.
    s.sale.CustomerSelected = false;
    s.sale.Customer.clear();
    s.sale.CustomerPrefix.clear();
    s.sale.PrintCustomerDetails = false;
    if (s.session.TemporaryPrinting) {
        settings.setFlag(QStringLiteral("DefPrint"), false);
        s.session.TemporaryPrinting = false;
    }
    s.sale.SaleTypeCode = 1;
    s.session.JobCostingMode = false;
}

QString clockText(const QTime& time) {
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    // The long format of Qt carries the time zone ("t"), which the till's
    // banner has no room or use for.
    static const QRegularExpression zone(QStringLiteral("\\s*t+\\s*"));
    format.replace(zone, QStringLiteral(" "));
    format = format.trimmed();
    return QLocale::system().toString(time, format);
}

} // namespace bv::startup
