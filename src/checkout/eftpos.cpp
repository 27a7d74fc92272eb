#include "checkout/eftpos.h"

#include "data/number_text.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/serial_port.h"
#include "settings/settings_store.h"

#include <cmath>

namespace bv::checkout {

using platform::MsgIcon;

namespace {

const QString kPortErrorText =
    QStringLiteral("There is some problem with your EFTPOS transmission! Try an alternative Port "
                   "or Settings string (under Preferences).");
const QString kPortErrorTitle = QStringLiteral("EFTPOS Error");

EftposResult portError(const QString& detail) {
    platform::MsgBox(kPortErrorText, MsgIcon::Warning, kPortErrorTitle);
    return {EftposOutcome::PortError, {}, detail};
}

} // namespace

EftposSettings EftposSettings::fromStore() {
    auto& st = settings::settings();
    EftposSettings s;
    s.port = st.text(QStringLiteral("CommPort"));
    s.settings = st.text(QStringLiteral("CommSet"));
    return s;
}

bool isEftposAmount(const QString& text) {
    return data::isStrictCents(text) && data::parseNumber(text) > 0;
}

EftposResult runEftposExchange(const QString& amountText, const EftposSettings& s) {
    if (!isEftposAmount(amountText)) {
        platform::MsgBox(settings::dataInputErrorBox());
        return {EftposOutcome::BadAmount, {}, {}};
    }

    if (!platform::AskYesNo(QStringLiteral("About to process EFT for $") + amountText +
                                QStringLiteral(". Do you wish to continue?"),
                            QStringLiteral("Proceed With EFTPOS?"))) {
        platform::MsgBox(QStringLiteral("Request cancelled. Please adjust and try again later."),
                         MsgIcon::Information, QStringLiteral("EFTPOS Request Cancelled"));
        return {EftposOutcome::Cancelled, {}, {}};
    }

    const QString sent = amountText;
    platform::SerialPort port;
    const int number = static_cast<int>(std::nearbyint(data::parseNumber(s.port)));
    if (const platform::SerialResult r = port.open(number, s.settings); !r)
        return portError(r.message);
    if (const platform::SerialResult r = port.write(sent.toLatin1()); !r)
        return portError(r.message);

    const bool done = platform::AskYesNo(
        QStringLiteral("Processing Electronic Funds Transfer now for $") + sent +
            QStringLiteral(". Please wait until complete then click YES if transaction successful "
                           "(then press OK on Summary); NO if unsuccessful."),
        QStringLiteral("EFT Successful?"));
    port.close();
    if (!done) {
        platform::MsgBox(QStringLiteral("EFT unsuccessful. Please adjust payment means and retry."),
                         MsgIcon::Warning, QStringLiteral("EFT Unsuccessful"));
        return {EftposOutcome::Unsuccessful, {}, {}};
    }
    return {EftposOutcome::Sent, sent, {}};
}

EftposResult runEftposExchange(const QString& amountText) {
    EftposSettings s;
    try {
        s = EftposSettings::fromStore();
    } catch (const platform::DbError& e) {
        return portError(e.message());
    }
    return runEftposExchange(amountText, s);
}

EftposResult refuseEftpos() {
    platform::MsgBox(QStringLiteral("You will need to enable the EFTPOS facility (Preferences) if "
                                    "you wish to use EFTPOS! Please enable or change your Payment "
                                    "type."),
                     MsgIcon::Warning, QStringLiteral("EFTPOS Disabled"));
    return {EftposOutcome::Disabled, {}, {}};
}

} // namespace bv::checkout
