#include "platform/dialogs.h"
#include "platform/password_hash.h"
#include "settings/conventions.h"

#include <gtest/gtest.h>

#include <optional>

using bv::platform::DialogScript;
using bv::platform::MsgIcon;
using namespace bv::settings;

namespace {

TEST(ConventionsScale, FactorsFollowTheScreenSizeInTwips) {
    struct Case {
        QSize pixels;
        double dpi;
        double sx, sy;
    };
    const Case cases[] = {
        {{640, 480}, 96, 1.0, 1.0},
        {{800, 600}, 96, 1.25, 1.25},
        {{1024, 768}, 96, 1.6, 1.6},
        // The same pixels at another density give another scale.
        {{800, 600}, 120, 1.0, 1.0},
        {{1280, 1024}, 96, 2.0, 2048.0 / 960.0},
    };
    for (const Case& c : cases) {
        const ScaleFactors f = scaleFactors(screenTwips(c.pixels, c.dpi, c.dpi));
        EXPECT_DOUBLE_EQ(f.sx, c.sx) << c.pixels.width() << "x" << c.pixels.height();
        EXPECT_DOUBLE_EQ(f.sy, c.sy) << c.pixels.width() << "x" << c.pixels.height();
    }
    EXPECT_TRUE(scaleFactors(QSizeF(9600, 7200)).identity());
    EXPECT_FALSE(scaleFactors(QSizeF(12000, 9000)).identity());
    // No screen information: the window stays as designed.
    EXPECT_TRUE(scaleFactors(QSizeF(0, 0)).identity());
}

TEST(ConventionsChecks, LengthCountsCharactersNotUtf16Units) {
    EXPECT_FALSE(exceedsLength(QString(20, u'a'), 20));
    EXPECT_TRUE(exceedsLength(QString(21, u'a'), 20));
    // Ten characters outside the BMP are ten characters, as the database
    // counts them.
    QString wide;
    for (int i = 0; i < 10; ++i)
        wide += QString::fromUcs4(U"\U0001F600", 1);
    EXPECT_FALSE(exceedsLength(wide, 10));

    const auto box = tooLongBox(20);
    EXPECT_EQ(box.text, "Your text length is too long. The maximum length for this field is 20 "
                        "characters. Please edit your entry.");
    EXPECT_EQ(box.title, "Too Many Characters");
    EXPECT_EQ(box.icon, MsgIcon::Warning);
}

TEST(ConventionsChecks, NumberCheckIsStrictAndFallsBack) {
    struct Case {
        const char* text;
        const char* fallback;
        bool money;
        bool ok;
        const char* shown;
    };
    const Case cases[] = {
        {"", "0.00", true, false, "0.00"},
        {"abc", "2500", false, false, "2500"},
        {"12abc", "0.00", true, false, "0.00"},
        {"1,5", "1", false, false, "1"},
        {"12.5", "0.00", true, true, "12.50"},
        {"12.5", "0", false, true, "12.5"},
        {"-3", "0.00", true, true, "-3.00"},
        // Past the bound of a typed amount: refused, never shown as the 0.00
        // a double makes of it, and kept for the operator to edit.
        {"1000000000000000000000000000000000000000000000000000000000000000000000", "0.00", true,
         false, "1000000000000000000000000000000000000000000000000000000000000000000000"},
        {"92233720368547758", "0.00", true, false, "92233720368547758"},
        {"999999999999999999999", "1", false, false, "999999999999999999999"},
        {"999999999.99", "0.00", true, true, "999999999.99"},
        // A money box shows what it keeps in cents: a text that rounds up to
        // the bound would show an amount the box then refuses, so it is
        // refused at once.
        {"999999999.995", "0.00", true, false, "999999999.995"},
        {"-999999999.999", "0.00", true, false, "-999999999.999"},
        {"999999999.994", "0.00", true, true, "999999999.99"},
        {"999999999.999", "7", false, true, "999999999.999"},
    };
    for (const Case& c : cases) {
        const NumberCheck r = checkNumber(c.text, c.fallback, c.money);
        EXPECT_EQ(r.ok, c.ok) << c.text;
        EXPECT_EQ(r.text, c.shown) << c.text;
        // Kept is past the bound (the warning), else the fallback (the beep).
        EXPECT_EQ(r.tooLarge, !r.ok && r.text == QString::fromLatin1(c.text)) << c.text;
    }
}

TEST(ConventionsPassword, HashesAreSaltedAndVerify) {
    const auto a = bv::platform::hashPassword("Secret1");
    const auto b = bv::platform::hashPassword("Secret1");
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
    EXPECT_NE(*a, "Secret1");
    EXPECT_TRUE(a->startsWith("$argon2id$"));
    EXPECT_TRUE(bv::platform::verifyPassword("Secret1", *a));
    EXPECT_TRUE(bv::platform::verifyPassword("Secret1", *b));
    EXPECT_FALSE(bv::platform::verifyPassword("secret1", *a));
    EXPECT_FALSE(bv::platform::verifyPassword("", *a));
    // No password: only the empty entry matches; a stored text that is not a
    // hash matches nothing, not even itself.
    EXPECT_EQ(bv::platform::hashPassword(""), QString());
    EXPECT_TRUE(bv::platform::verifyPassword("", ""));
    EXPECT_FALSE(bv::platform::verifyPassword("x", ""));
    EXPECT_FALSE(bv::platform::verifyPassword("Secret1", "Secret1"));
}

const QString kIncorrect = "Incorrect Admin Password entered. No access allowed. Remember "
                           "passwords are case-sensitive.";
const QString kCancelled = "Cancelled or no password entered.";

struct GateCase {
    const char* name;
    bool passwordSet;
    std::optional<QString> entry; // nullopt = Cancel
    bool granted;
    QString refusal; // empty when granted
    QString title;
    MsgIcon icon;
};

TEST(ConventionsGate, StandardGateAcceptsOnlyTheExactPassword) {
    const auto stored = bv::platform::hashPassword("Secret1");
    ASSERT_TRUE(stored);
    const GateCase cases[] = {
        {"exact", true, "Secret1", true, {}, {}, MsgIcon::None},
        {"letter case", true, "secret1", false, kIncorrect, "Password Incorrect", MsgIcon::Warning},
        {"empty entry", true, "", false, kCancelled, "Cancelled", MsgIcon::Information},
        {"cancel", true, std::nullopt, false, kCancelled, "Cancelled", MsgIcon::Information},
        {"no password, OK", false, "", true, {}, {}, MsgIcon::None},
        // An unset password must not turn Cancel into a match.
        {"no password, Cancel", false, std::nullopt, false, kCancelled, "Cancelled",
         MsgIcon::Information},
        {"no password, text", false, "x", false, kIncorrect, "Password Incorrect",
         MsgIcon::Warning},
    };
    for (const GateCase& c : cases) {
        DialogScript script;
        if (c.entry)
            script.input(*c.entry);
        else
            script.cancelInput();
        if (!c.granted) script.answer(bv::platform::MsgResult::Ok);
        const bool granted =
            adminGate("Enter Administrator Password to access Reports.", "Restricted Access",
                      RefusalForm::Standard, c.passwordSet ? *stored : QString());
        EXPECT_EQ(granted, c.granted) << c.name;
        ASSERT_GE(script.shown().size(), 1u) << c.name;
        const auto& ask = script.shown()[0];
        EXPECT_TRUE(ask.isInput && ask.in.masked) << c.name;
        EXPECT_EQ(ask.in.prompt, "Enter Administrator Password to access Reports.");
        EXPECT_EQ(ask.in.title, "Restricted Access");
        ASSERT_EQ(script.shown().size(), c.granted ? 1u : 2u) << c.name;
        if (!c.granted) {
            const auto& box = script.shown()[1].msg;
            EXPECT_EQ(box.text, c.refusal) << c.name;
            EXPECT_EQ(box.title, c.title) << c.name;
            EXPECT_EQ(box.icon, c.icon) << c.name;
        }
        EXPECT_EQ(script.unexpected(), 0) << c.name;
    }
}

TEST(ConventionsGate, RefusalFormsHaveTheirOwnTexts) {
    struct Case {
        RefusalForm form;
        bool noEntry;
        QString text;
        QString title;
        MsgIcon icon;
    };
    const QString form3 = "Password fail or cancelled! No access to Start Balance. Remember "
                          "passwords are case-sensitive.";
    const QString form4 =
        "Incorrect password or no password entered! Remember passwords are case-sensitive.";
    const Case cases[] = {
        {RefusalForm::IncorrectNoAccessAllowed, false,
         "Incorrect Admin Password entered - no access allowed. Remember passwords are "
         "case-sensitive.",
         "Password Incorrect", MsgIcon::Warning},
        {RefusalForm::IncorrectNoAccessAllowed, true, kCancelled, "Cancelled",
         MsgIcon::Information},
        {RefusalForm::PasswordFailOrCancelled, false, form3, "Password Fail", MsgIcon::Warning},
        {RefusalForm::PasswordFailOrCancelled, true, form3, "Password Fail", MsgIcon::Warning},
        {RefusalForm::IncorrectOrNoPassword, false, form4, "Wrong Password", MsgIcon::Warning},
        {RefusalForm::IncorrectOrNoPassword, true, form4, "Wrong Password", MsgIcon::Warning},
    };
    for (const Case& c : cases) {
        const auto box = refusalBox(c.form, c.noEntry);
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.title, c.title);
        EXPECT_EQ(box.icon, c.icon);
    }
    // Through the gate: a cancelled form-4 prompt gives its single warning.
    DialogScript script;
    script.cancelInput().answer(bv::platform::MsgResult::Ok);
    EXPECT_FALSE(adminGate("p", "Preferences", RefusalForm::IncorrectOrNoPassword, QString()));
    ASSERT_EQ(script.texts().size(), 1u);
    EXPECT_EQ(script.texts()[0], form4);
}

} // namespace
