// The cash drawer kick: the drawer code sent on its serial port, or, for a
// drawer that hangs off the receipt printer, an empty print job.
//
// Three callers share it: the charge summary's drawer icon and F8, the
// commit's silent kick, and the sales screen's drawer tool. Nothing here
// shows a box: the result carries the warning for the caller to show (the
// charge summary hides the sales screen first; the commit shows nothing).
#pragma once

#include <QByteArray>
#include <QString>

namespace bv::checkout {

// One pulse of the drawer output for the stored DrawerASCII `encoding` and
// the code `opening` (DOpening):
//   "Alpha", "Dec"  the code's text as typed          27 -> "27"
//   "Chr", "Chr$"   the one byte of that value        27 -> 0x1B (a raw byte:
//                   128 to 255 go out as one byte each, never as UTF-8)
//   "Hex"           its hexadecimal digits, upper case 27 -> "1B"
//   "Oct"           its octal digits                  27 -> "33"
//   anything else   nothing
// The value is the code's whole number (a fraction rounds to even, as the
// old runtime did); a code that is not a number, or lies outside 0 to 255,
// fails for the three encodings that take its value.
struct DrawerPulse {
    bool ok = true;
    QByteArray bytes;
    QString error;
};
DrawerPulse drawerPulse(const QString& encoding, const QString& opening);

// The drawer's settings (POS Settings page), as the kick reads them.
struct DrawerSettings {
    bool drawer = true;                              // Drawer: by serial port, else by printer
    QString port = QStringLiteral("2");              // DCommPort
    QString settings = QStringLiteral("9600,N,8,1"); // DCommSet
    QString opening = QStringLiteral("8");           // DOpening
    QString encoding;                                // DrawerASCII as stored in the record
    QString pulses = QStringLiteral("1");            // Group10: times the code is sent

    // From the settings store; DrawerASCII from the record, not the list box.
    static DrawerSettings fromStore();
};

enum class DrawerCaller { ChargeSummary, SalesScreen };

struct DrawerResult {
    bool ok = true;
    // On a failure: the warning in the caller's wording and its title, and
    // what went wrong underneath (the port's or the printer's own words).
    QString message;
    QString title;
    QString detail;
    explicit operator bool() const { return ok; }
};

// The kick. With `drawer` ticked: opens the port, writes the pulses, closes
// it; any failure of port, settings, pulse count or code gives "Cash Drawer
// Error". Unticked: one empty line on the current printer, sent, unless
// `silent` (the commit's kick, which prints nothing). A failed empty job
// gives the printer's message under "Printer Error".
DrawerResult openCashDrawer(const DrawerSettings& s, DrawerCaller caller, bool silent = false);
// The same with the settings from the store.
DrawerResult openCashDrawer(DrawerCaller caller, bool silent = false);

} // namespace bv::checkout
