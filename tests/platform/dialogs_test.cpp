#include "platform/dialogs.h"

#include <gtest/gtest.h>

#include <vector>

using namespace bv::platform;

namespace {

// Only the fields under test are set; icon, title and the rest keep the struct's defaults.
MsgBoxRequest box(MsgButtons buttons, MsgResult defaultButton, const QString& text = {}) {
    MsgBoxRequest req;
    req.text = text;
    req.buttons = buttons;
    req.defaultButton = defaultButton;
    return req;
}

InputBoxRequest prompt(const QString& text) {
    InputBoxRequest req;
    req.prompt = text;
    return req;
}

} // namespace

TEST(DialogScriptTest, AnswersInQueueOrderAndRecordsEveryBox) {
    DialogScript script;
    // Each call returns the script, so the queue reads in the order the boxes are expected: No,
    // then "1234", then a cancel, then Ok.
    script.answer(MsgResult::No).input("1234").cancelInput().answer(MsgResult::Ok);

    EXPECT_FALSE(AskYesNo("Quit?", "Quit"));
    InputBoxResult typed = InputBox(prompt("Password"));
    InputBoxResult cancelled = InputBox(prompt("Start number"));
    // In this overload the icon comes before the title, unlike AskYesNo; shown()[3] checks that
    // "Done" landed as the title.
    MsgBox("Saved.", MsgIcon::Information, "Done");

    EXPECT_TRUE(typed.accepted);
    EXPECT_EQ(typed.text, "1234");
    EXPECT_FALSE(cancelled.accepted);
    // A cancelled input box gives empty text as well as accepted == false.
    EXPECT_TRUE(cancelled.text.isEmpty());

    ASSERT_EQ(script.shown().size(), 4u);
    EXPECT_FALSE(script.shown()[0].isInput);
    EXPECT_TRUE(script.shown()[1].isInput);
    EXPECT_EQ(script.shown()[2].in.prompt, "Start number");
    EXPECT_EQ(script.shown()[3].msg.title, "Done");
    EXPECT_EQ(script.shown()[3].msg.icon, MsgIcon::Information);
    // texts() holds message-box texts only: the two input prompts are not in it.
    EXPECT_EQ(script.texts(), (std::vector<QString>{"Quit?", "Saved."}));
    EXPECT_EQ(script.unexpected(), 0);
    // Nothing is left in the queue, so every queued answer was spent.
    EXPECT_EQ(script.pending(), 0u);
}

TEST(DialogScriptTest, AskYesNoAsksWithTheDefaultItIsGiven) {
    DialogScript script;
    AskYesNo("Delete?", "Trash", MsgIcon::Critical, true);
    AskYesNo("Print?", "Print");

    ASSERT_EQ(script.shown().size(), 2u);
    const MsgBoxRequest& risky = script.shown()[0].msg;
    EXPECT_EQ(risky.buttons, MsgButtons::YesNo);
    EXPECT_EQ(risky.defaultButton, MsgResult::No);
    EXPECT_EQ(risky.icon, MsgIcon::Critical);
    EXPECT_EQ(script.shown()[1].msg.defaultButton, MsgResult::Yes);
    // Left out, the icon defaults to Question and the default button to Yes.
    EXPECT_EQ(script.shown()[1].msg.icon, MsgIcon::Question);
}

// An unanswered box must not stall or crash the sequence under test: it gets
// what Enter would give and is counted, so the test fails on unexpected().
TEST(DialogScriptTest, UnansweredBoxesTakeTheirDefaultAndAreCounted) {
    DialogScript script;
    // The risky question defaults to No, so an unanswered box returns false, while the plain one
    // on the next line returns true.
    EXPECT_FALSE(AskYesNo("Delete?", "Trash", MsgIcon::Critical, true));
    EXPECT_TRUE(AskYesNo("Print?", "Print"));
    EXPECT_FALSE(InputBox(prompt("Password")).accepted);
    EXPECT_EQ(script.unexpected(), 3);
    EXPECT_EQ(script.shown().size(), 3u);
}

// Boxes coming in another order than the script expects are a fault of the
// program (or the script); the misplaced answer is kept, not spent.
TEST(DialogScriptTest, AnswerOfTheWrongKindCountsAsUnexpected) {
    {
        DialogScript script;
        script.answer(MsgResult::Yes);
        // The queued Yes cannot answer an input box, so the input is cancelled and the Yes stays
        // in the queue.
        EXPECT_FALSE(InputBox(prompt("Password")).accepted);
        EXPECT_EQ(script.unexpected(), 1);
        EXPECT_EQ(script.pending(), 1u);
        // The kept Yes overrides this box's No default, which is why the result is true and the
        // queue is then empty.
        EXPECT_TRUE(AskYesNo("Quit?", "Quit", MsgIcon::Question, true));
        EXPECT_EQ(script.pending(), 0u);
    }
    {
        DialogScript script;
        script.input("x");
        // The queued input does not fit a message box, so the box returns its own default, Cancel.
        EXPECT_EQ(MsgBox(box(MsgButtons::OkCancel, MsgResult::Cancel)), MsgResult::Cancel);
        EXPECT_EQ(script.unexpected(), 1);
        EXPECT_EQ(script.pending(), 1u);
    }
    {
        // Yes for a box that has only OK.
        DialogScript script;
        script.answer(MsgResult::Yes);
        // Yes is not a button of an OK-only box, so the box answers Ok and the Yes counts as
        // unexpected.
        EXPECT_EQ(MsgBox(box(MsgButtons::Ok, MsgResult::Ok)), MsgResult::Ok);
        EXPECT_EQ(script.unexpected(), 1);
    }
}

TEST(DialogScriptTest, NestedScriptsRestoreThePreviousOne) {
    {
        DialogScript outer;
        outer.answer(MsgResult::No);
        {
            DialogScript inner;
            inner.answer(MsgResult::Yes);
            // Only the innermost script answers and records; outer.texts() later shows that
            // "inner" never reached the outer script.
            EXPECT_TRUE(AskYesNo("inner", "t"));
            EXPECT_EQ(inner.shown().size(), 1u);
        }
        EXPECT_FALSE(AskYesNo("outer", "t"));
        EXPECT_EQ(outer.texts(), (std::vector<QString>{"outer"}));
        EXPECT_EQ(outer.unexpected(), 0);
    }
    // Back to the built-in backend: defaults, and Cancel for input.
    EXPECT_FALSE(AskYesNo("q", "t", MsgIcon::Question, true));
    EXPECT_TRUE(AskYesNo("q", "t"));
    EXPECT_FALSE(InputBox(prompt("p")).accepted);
}

TEST(DialogScriptTest, OnShowRunsWhileTheBoxIsUp) {
    DialogScript script;
    script.answer(MsgResult::Yes);
    bool answeredYet = false;
    QString seen;
    script.onShow = [&](const DialogScript::Shown& s) {
        seen = s.msg.text;
        // onShow runs before the box takes its answer, so pending() is still 1 here and
        // answeredYet ends up false.
        answeredYet = script.pending() == 0;
    };
    AskYesNo("Quit?", "Quit");
    EXPECT_EQ(seen, "Quit?");
    EXPECT_FALSE(answeredYet);
}

TEST(DialogScriptTest, DefaultButtonIsTheBoxsOwnWhenItHasOne) {
    struct Case {
        MsgButtons buttons;
        MsgResult requested;
        MsgResult expected;
    };
    // When the requested default is not one of the box's buttons, the box's first button is used
    // instead: Ok on Yes/No gives Yes, and No on OK/Cancel gives Ok.
    const Case cases[] = {
        {MsgButtons::YesNo, MsgResult::Ok, MsgResult::Yes}, // left at the struct's default
        {MsgButtons::YesNo, MsgResult::No, MsgResult::No},
        {MsgButtons::YesNoCancel, MsgResult::Cancel, MsgResult::Cancel},
        {MsgButtons::YesNoCancel, MsgResult::Ok, MsgResult::Yes},
        {MsgButtons::OkCancel, MsgResult::Cancel, MsgResult::Cancel},
        {MsgButtons::OkCancel, MsgResult::No, MsgResult::Ok},
        {MsgButtons::Ok, MsgResult::Yes, MsgResult::Ok},
    };
    for (const Case& c : cases) {
        // Tags any failure with a number built from the two enums, so the failing row can be
        // found.
        SCOPED_TRACE(int(c.buttons) * 10 + int(c.requested));
        // effectiveDefault and an unscripted MsgBox must agree for every row.
        EXPECT_EQ(effectiveDefault(box(c.buttons, c.requested)), c.expected);
        // With no script installed the program gets exactly that answer.
        EXPECT_EQ(MsgBox(box(c.buttons, c.requested)), c.expected);
    }
}
