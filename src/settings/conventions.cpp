/*
 * Turns screen sizes into twips and scale factors against the design canvas, counts text as code
 * points for length checks, decides whether a number box's text passes, and builds the warning and
 * refusal boxes. The "Number Too Large" warning is told once per press: warnTooLarge records the
 * text it warned about in a hidden object that filters every application event, and the next key,
 * touch or mouse press clears that record. LeavingByMouse sets a global flag while a check runs,
 * so warnTooLarge knows the mouse press behind the focus change has not yet reached that filter.
 * adminGate asks for a masked password, verifies it against the stored hash and chooses the
 * refusal box.
 */
#include "settings/conventions.h"

#include "data/number_text.h"
#include "platform/db.h"
#include "platform/password_hash.h"
#include "platform/seams.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>

#include <cmath>
#include <optional>

namespace bv::settings {

using platform::MsgBoxRequest;
using platform::MsgIcon;

QSizeF screenTwips(QSize pixels, double dpiX, double dpiY) {
    // A dots-per-inch that is not positive falls back to 96, so 1280 pixels at 0 dpi gives 1280 *
    // 1440 / 96 = 19200 twips instead of a division by zero.
    if (dpiX <= 0) dpiX = 96.0;
    if (dpiY <= 0) dpiY = 96.0;
    return {pixels.width() * 1440.0 / dpiX, pixels.height() * 1440.0 / dpiY};
}

ScaleFactors scaleFactors(QSizeF twips) {
    ScaleFactors f;
    // For example, 19200 twips wide gives sx = 19200 / 9600 = 2.0; a width or height that is not
    // positive keeps the default 1.0.
    if (twips.width() > 0) f.sx = twips.width() / kDesignWidthTwips;
    if (twips.height() > 0) f.sy = twips.height() / kDesignHeightTwips;
    return f;
}

int twipsToPixels(int twips) {
    // Rounds to the nearest pixel: 22 twips is 1.47 and gives 1, 23 twips is 1.53 and gives 2.
    return static_cast<int>(std::lround(twips / static_cast<double>(kTwipsPerDesignPixel)));
}

int characterCount(const QString& text) {
    // toUcs4 joins each surrogate pair into one element, so a character outside the Basic
    // Multilingual Plane counts 1 here, where QString::size gives 2.
    return static_cast<int>(text.toUcs4().size());
}

bool exceedsLength(const QString& text, int limit) {
    return characterCount(text) > limit;
}

MsgBoxRequest tooLongBox(int limit) {
    MsgBoxRequest req;
    req.text = platform::tooLongMessage(limit);
    req.title = QStringLiteral("Too Many Characters");
    req.icon = MsgIcon::Warning;
    return req;
}

NumberCheck checkNumber(const QString& text, const QString& fallback, bool money) {
    // Not a number gives the fallback with tooLarge false; too large keeps the typed text and sets
    // tooLarge; only a valid amount goes on to the money rewrite.
    switch (data::checkAmount(text)) {
    case data::AmountCheck::NotANumber:
        return {false, fallback};
    case data::AmountCheck::TooLarge:
        return {false, text, true};
    case data::AmountCheck::Amount:
        break;
    }
    if (money) {
        // Rounding to cents can carry a text within the bound past it
        // ("999999999.995" shows "1000000000.00"), which the box would then
        // refuse as its own text.
        const QString shown = data::formatMoney(data::parseNumber(text));
        if (!data::isStrictAmount(shown)) return {false, text, true};
        return {true, shown};
    }
    return {true, text};
}

MsgBoxRequest tooLargeBox() {
    MsgBoxRequest req;
    req.text = QStringLiteral("This number is too large for the box, which holds at most %1 "
                              "digits before the decimal point and %2 digits in all. Please edit "
                              "your entry.")
                   .arg(data::kAmountWholeDigits)
                   .arg(data::kAmountDigits);
    req.title = QStringLiteral("Number Too Large");
    req.icon = MsgIcon::Warning;
    return req;
}

namespace {

// The last "Number Too Large" warning, until the operator's next press.
class TooLargeWarning : public QObject {
public:
    // Always returns false, so events are only watched, never consumed. The mouse press the last
    // warning was told for clears skipPress_ once and keeps the text; any other press, key,
    // shortcut override or touch start forgets the text, so the next refusal is shown again.
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (skipPress_) {
                skipPress_ = false;
                break;
            }
            [[fallthrough]];
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::TouchBegin:
            text_.reset();
            skipPress_ = false;
            break;
        default:
            break;
        }
        return false;
    }

    bool toldAlready(const QString& text) const { return text_ && *text_ == text; }
    // A mouse press the program has not seen yet is a new press, unless the
    // last warning was told for it already.
    void pressInFlight() {
        // A press already marked as the one behind the last warning leaves the text; any other is
        // a new press and forgets it.
        if (!skipPress_) text_.reset();
    }
    void told(const QString& text, bool pressInFlight) {
        // Without an application there are no presses to tell one refusal
        // from the next: every one is told.
        QCoreApplication* app = QCoreApplication::instance();
        if (!app) return;
        // watched_ is a QPointer, so it becomes null when the application is destroyed and the
        // filter is installed again on a new one.
        if (watched_ != app) {
            app->installEventFilter(this);
            watched_ = app;
        }
        text_ = text;
        // Marks that the press behind this refusal is still to arrive, so its arrival at the
        // filter keeps the text instead of clearing it.
        skipPress_ = pressInFlight;
    }

private:
    QPointer<QCoreApplication> watched_;
    std::optional<QString> text_;
    bool skipPress_ = false;
};

// Set only through LeavingByMouse, for the length of one check.
bool g_leavingByMouse = false;

TooLargeWarning& tooLargeWarning() {
    static TooLargeWarning* w = new TooLargeWarning; // outlives the application
    return *w;
}

} // namespace

// Trace of one press leaving a box with a too-large text T: the check warns and calls told(T,
// true); the press then reaches the filter, which only clears skipPress_; the save that press
// starts finds T told already and stays silent. The next press clears T.
void warnTooLarge(const QString& text) {
    TooLargeWarning& w = tooLargeWarning();
    if (g_leavingByMouse) w.pressInFlight();
    if (w.toldAlready(text)) return;
    platform::MsgBox(tooLargeBox());
    w.told(text, g_leavingByMouse);
}

// Saves the outer value and restores it in the destructor, so nested guards leave the flag as the
// outer one set it.
LeavingByMouse::LeavingByMouse(bool byMouse) : saved_(g_leavingByMouse) {
    g_leavingByMouse = byMouse;
}

LeavingByMouse::~LeavingByMouse() {
    g_leavingByMouse = saved_;
}

QString refuseAmount(const QString& text, const QString& fallback) {
    if (data::checkAmount(text) == data::AmountCheck::TooLarge) {
        warnTooLarge(text);
        return text;
    }
    platform::beep();
    return fallback;
}

MsgBoxRequest refusalBox(RefusalForm form, bool noEntry) {
    MsgBoxRequest req;
    req.icon = MsgIcon::Warning;
    // The two combined forms give one message whatever noEntry is; Standard and
    // IncorrectNoAccessAllowed go on to the split below.
    switch (form) {
    case RefusalForm::PasswordFailOrCancelled:
        req.text = QStringLiteral("Password fail or cancelled! No access to Start Balance. "
                                  "Remember passwords are case-sensitive.");
        req.title = QStringLiteral("Password Fail");
        return req;
    case RefusalForm::IncorrectOrNoPassword:
        req.text = QStringLiteral(
            "Incorrect password or no password entered! Remember passwords are case-sensitive.");
        req.title = QStringLiteral("Wrong Password");
        return req;
    case RefusalForm::Standard:
    case RefusalForm::IncorrectNoAccessAllowed:
        break;
    }
    // For the two split forms, Cancel or an empty OK gets the milder Information box.
    if (noEntry) {
        req.text = QStringLiteral("Cancelled or no password entered.");
        req.title = QStringLiteral("Cancelled");
        req.icon = MsgIcon::Information;
    } else if (form == RefusalForm::IncorrectNoAccessAllowed) {
        req.text = QStringLiteral("Incorrect Admin Password entered - no access allowed. "
                                  "Remember passwords are case-sensitive.");
        req.title = QStringLiteral("Password Incorrect");
    } else {
        req.text = QStringLiteral("Incorrect Admin Password entered. No access allowed. "
                                  "Remember passwords are case-sensitive.");
        req.title = QStringLiteral("Password Incorrect");
    }
    return req;
}

bool adminGate(const QString& prompt, const QString& title, RefusalForm form,
               const QString& storedAdminPW) {
    platform::InputBoxRequest ask;
    ask.prompt = prompt;
    ask.title = title;
    ask.masked = true;
    platform::InputBoxResult answer = platform::InputBox(ask);
    // Cancel refuses even while no password is set: it must never be read as
    // an empty password that matches.
    const bool granted = answer.accepted && platform::verifyPassword(answer.text, storedAdminPW);
    // noEntry only chooses the refusal wording; whether an empty entry is granted was decided by
    // verifyPassword above.
    const bool noEntry = !answer.accepted || answer.text.isEmpty();
    // Best effort: the typed text is not left lying in this buffer.
    answer.text.fill(QChar(u'\0'));
    if (granted) return true;
    platform::MsgBox(refusalBox(form, noEntry));
    return false;
}

} // namespace bv::settings
