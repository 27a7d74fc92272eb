// The conventions every window follows, as logic: the scale from the design
// canvas to the screen, the decisions and messages of the length and number
// checks, and the administrator gate. The window side (moving controls,
// focus handling) is in conventions_ui.h.
#pragma once

#include "platform/dialogs.h"

#include <QSize>
#include <QSizeF>
#include <QString>

namespace bv::settings {

// Windows are designed on a 9600 x 7200-twip canvas: 640 x 480 pixels at 96
// dots per inch, 15 twips a pixel.
inline constexpr double kDesignWidthTwips = 9600.0;
inline constexpr double kDesignHeightTwips = 7200.0;
inline constexpr int kTwipsPerDesignPixel = 15;

struct ScaleFactors {
    double sx = 1.0;
    double sy = 1.0;
    bool identity() const { return sx == 1.0 && sy == 1.0; }
};

// A screen's size in twips from its size in pixels and its dots per inch.
QSizeF screenTwips(QSize pixels, double dpiX = 96.0, double dpiY = 96.0);
// sx = width / 9600, sy = height / 7200. A size that is not positive gives
// no scaling.
ScaleFactors scaleFactors(QSizeF screenTwips);

// Design twips to pixels of the design screen (15 twips a pixel, rounded).
int twipsToPixels(int twips);

// --- Length check ---------------------------------------------------------

// Characters as the database counts them (code points, not UTF-16 units).
int characterCount(const QString& text);
// True when the text is longer than the limit; exactly the limit passes.
bool exceedsLength(const QString& text, int limit);
// The "Too Many Characters" warning for a limit.
platform::MsgBoxRequest tooLongBox(int limit);

// --- Number check ---------------------------------------------------------

struct NumberCheck {
    bool ok = false; // false: take the focus back
    QString text;    // what the box is to show afterwards
    // A number past the bound of typed amounts: the box keeps what was typed,
    // for the operator to edit, and the warning of tooLargeBox() says why;
    // any other failure beeps and gives the fallback.
    bool tooLarge = false;
};
// The strict test of a number box's text, with the bound of every typed
// amount (data::checkAmount). A number past the bound fails with tooLarge
// and keeps its text; any other failure gives the fallback. A money box that
// passes is rewritten in the form "0.00", any other box keeps its text. A
// money text that rounds to cents past the bound is past it.
NumberCheck checkNumber(const QString& text, const QString& fallback, bool money = false);

// The "Number Too Large" warning of a number past the bound.
platform::MsgBoxRequest tooLargeBox();
// Shows it for the box text `text`, unless it was shown for the same text
// since the operator last pressed a key or a mouse button: the press that
// leaves the box (refused there) and the save that same press starts
// (refused again) are one refusal, told once.
void warnTooLarge(const QString& text);
// Held by the window layer while a check on leaving a box runs for the
// focus change of a mouse press: that press reaches the program after the
// check, and is part of what the check refuses.
class LeavingByMouse {
public:
    explicit LeavingByMouse(bool byMouse);
    ~LeavingByMouse();
    LeavingByMouse(const LeavingByMouse&) = delete;
    LeavingByMouse& operator=(const LeavingByMouse&) = delete;

private:
    bool saved_;
};

// A typed amount refused, as the number check refuses it: a number past the
// bound gets the warning of tooLargeBox() and keeps its text; anything else
// gets the beep and the fallback. Gives the text the box is to show.
QString refuseAmount(const QString& text, const QString& fallback);

// --- Administrator gate ---------------------------------------------------

enum class RefusalForm {
    // "Cancelled or no password entered." for no entry, else "Incorrect
    // Admin Password entered. No access allowed. ..." ("Password Incorrect").
    Standard,
    // As Standard, but "Incorrect Admin Password entered - no access
    // allowed. ..." (price changes, discounts).
    IncorrectNoAccessAllowed,
    // One warning for both: "Password fail or cancelled! No access to Start
    // Balance. ..." ("Password Fail", the balances).
    PasswordFailOrCancelled,
    // One warning for both: "Incorrect password or no password entered! ..."
    // ("Wrong Password", the log-in window's preferences).
    IncorrectOrNoPassword,
};

// The refusal box of a form for an entry that was empty (or cancelled) or not.
platform::MsgBoxRequest refusalBox(RefusalForm form, bool noEntry);

// Asks for the administrator password with a masked entry and compares it
// with `storedAdminPW` (the stored hash of AdminPW; empty = no password set).
// Cancel always refuses. OK on an empty entry is granted only while no
// password is set. A refusal shows the form's message. True = granted.
bool adminGate(const QString& prompt, const QString& title, RefusalForm form,
               const QString& storedAdminPW);

} // namespace bv::settings
