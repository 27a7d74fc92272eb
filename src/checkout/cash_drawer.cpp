#include "checkout/cash_drawer.h"

#include "data/number_text.h"
#include "platform/db.h"
#include "platform/printer.h"
#include "platform/serial_port.h"
#include "settings/settings_store.h"

#include <cmath>

namespace bv::checkout {

namespace {

const QString kDrawerTitle = QStringLiteral("Cash Drawer Error");

QString drawerMessage(DrawerCaller caller) {
    return caller == DrawerCaller::ChargeSummary
               ? QStringLiteral("There is some problem with your Cash Drawer opening instruction! "
                                "Try an alternative Port or Settings string, or disable (under "
                                "Preferences).")
               : QStringLiteral("There is some problem with your Cash Drawer opening instruction! "
                                "Try an alternative Port or Settings string (under Preferences).");
}

// A whole number the way the old runtime converted one: halves to even.
bool wholeNumber(const QString& text, double& out) {
    if (!data::isStrictNumber(text)) return false;
    out = std::nearbyint(data::parseNumber(text));
    return true;
}

} // namespace

DrawerPulse drawerPulse(const QString& encoding, const QString& opening) {
    const bool asText = encoding == QLatin1String("Alpha") || encoding == QLatin1String("Dec");
    const bool asByte = encoding == QLatin1String("Chr") || encoding == QLatin1String("Chr$");
    const bool hex = encoding == QLatin1String("Hex");
    const bool oct = encoding == QLatin1String("Oct");
    if (asText) return {true, opening.toLatin1(), {}};
    if (!asByte && !hex && !oct) return {};

    double value = 0;
    if (!wholeNumber(opening, value))
        return {false, {}, QStringLiteral("The drawer code \"%1\" is not a number.").arg(opening)};
    if (value < 0 || value > 255)
        return {false,
                {},
                QStringLiteral("The drawer code %1 is outside 0 to 255.")
                    .arg(data::plainNumber(value))};
    const int code = static_cast<int>(value);
    if (asByte)
        return {true, QByteArray(1, static_cast<char>(static_cast<unsigned char>(code))), {}};
    return {true, QByteArray::number(code, hex ? 16 : 8).toUpper(), {}};
}

DrawerSettings DrawerSettings::fromStore() {
    auto& st = settings::settings();
    DrawerSettings s;
    s.drawer = st.flag(QStringLiteral("Drawer"));
    s.port = st.text(QStringLiteral("DCommPort"));
    s.settings = st.text(QStringLiteral("DCommSet"));
    s.opening = st.text(QStringLiteral("DOpening"));
    s.encoding = st.storedText(QStringLiteral("DrawerASCII"));
    s.pulses = st.text(QStringLiteral("Group10"));
    return s;
}

DrawerResult openCashDrawer(const DrawerSettings& s, DrawerCaller caller, bool silent) {
    if (!s.drawer) {
        if (silent) return {};
        platform::Printer& p = platform::printer();
        p.Print();
        const platform::PrintResult r = p.EndDoc();
        if (r) return {};
        return {false, r.message, QString::fromLatin1(platform::kPrinterErrorTitle), r.message};
    }

    const auto fail = [&](const QString& detail) {
        return DrawerResult{false, drawerMessage(caller), kDrawerTitle, detail};
    };
    platform::SerialPort port;
    const int number = static_cast<int>(std::nearbyint(data::parseNumber(s.port)));
    if (const platform::SerialResult r = port.open(number, s.settings); !r) return fail(r.message);

    if (!data::isStrictNumber(s.pulses))
        return fail(
            QStringLiteral("The number of drawer pulses \"%1\" is not a number.").arg(s.pulses));
    // A count of 2.5 runs twice, as a counted loop up to it does.
    const int count = static_cast<int>(std::floor(data::parseNumber(s.pulses)));
    for (int i = 0; i < count; ++i) {
        const DrawerPulse pulse = drawerPulse(s.encoding, s.opening);
        if (!pulse.ok) return fail(pulse.error);
        if (const platform::SerialResult r = port.write(pulse.bytes); !r) return fail(r.message);
    }
    port.close();
    return {};
}

DrawerResult openCashDrawer(DrawerCaller caller, bool silent) {
    DrawerSettings s;
    try {
        s = DrawerSettings::fromStore();
    } catch (const platform::DbError& e) {
        return {false, drawerMessage(caller), kDrawerTitle, e.message()};
    }
    return openCashDrawer(s, caller, silent);
}

} // namespace bv::checkout
