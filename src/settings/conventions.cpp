#include "settings/conventions.h"

#include "data/number_text.h"
#include "platform/db.h"
#include "platform/password_hash.h"

#include <cmath>

namespace bv::settings {

using platform::MsgBoxRequest;
using platform::MsgIcon;

QSizeF screenTwips(QSize pixels, double dpiX, double dpiY) {
    if (dpiX <= 0) dpiX = 96.0;
    if (dpiY <= 0) dpiY = 96.0;
    return {pixels.width() * 1440.0 / dpiX, pixels.height() * 1440.0 / dpiY};
}

ScaleFactors scaleFactors(QSizeF twips) {
    ScaleFactors f;
    if (twips.width() > 0) f.sx = twips.width() / kDesignWidthTwips;
    if (twips.height() > 0) f.sy = twips.height() / kDesignHeightTwips;
    return f;
}

int twipsToPixels(int twips) {
    return static_cast<int>(std::lround(twips / static_cast<double>(kTwipsPerDesignPixel)));
}

int characterCount(const QString& text) {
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
    if (!data::isStrictAmount(text)) return {false, fallback};
    if (money) {
        // Rounding to cents can carry a text within the bound past it
        // ("999999999.995" shows "1000000000.00"), which the box would then
        // refuse as its own text.
        const QString shown = data::formatMoney(data::parseNumber(text));
        if (!data::isStrictAmount(shown)) return {false, fallback};
        return {true, shown};
    }
    return {true, text};
}

MsgBoxRequest refusalBox(RefusalForm form, bool noEntry) {
    MsgBoxRequest req;
    req.icon = MsgIcon::Warning;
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
    const bool noEntry = !answer.accepted || answer.text.isEmpty();
    // Best effort: the typed text is not left lying in this buffer.
    answer.text.fill(QChar(u'\0'));
    if (granted) return true;
    platform::MsgBox(refusalBox(form, noEntry));
    return false;
}

} // namespace bv::settings
