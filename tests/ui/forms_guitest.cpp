// The window registry: load on first touch, activation after the handler
// that showed a window, unload, and the design's idea of Visible.
#include "platform/dialogs.h"
#include "platform/dialogs_ui.h"
#include "support/desktop_ui.h"
#include "support/gui_main_ui.h"
#include "ui/forms_ui.h"
#include "ui/window_support_ui.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>
#include <QtTest>

#include <QStringList>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <vector>

using bv::ui::FormBase;
using bv::ui::Forms;

namespace {

QStringList events; // what the test windows did, in order

class Form1 : public FormBase {
public:
    Form1() {
        Command1 = new QPushButton("&OK", this);
        Label1 = new QLabel("hidden at design time", this);
        Label1->hide();
        Frame1 = new QFrame(this);
        Text1 = new QLabel("in a hidden frame", Frame1);
        Frame1->hide();
    }
    void Form_Load() override {
        events << "Form1 load";
        loadSawItself = &Forms::get<Form1>() == this;
    }
    void Form_Activate() override { events << "Form1 activate"; }
    void Form_Unload() override { events << "Form1 unload"; }

    QPushButton* Command1;
    QLabel* Label1;
    QFrame* Frame1;
    QLabel* Text1;
    int Counter = 0; // an initial value a fresh instance must have again
    bool loadSawItself = false;
};

class Form2 : public FormBase {
public:
    Form2() {
        Command1 = new QPushButton("&Close", this);
        connect(Command1, &QPushButton::clicked, this, [this] {
            // The design's "Unload Me", from the window's own button.
            Forms::unload(*this);
        });
    }
    void Form_Load() override { events << "Form2 load"; }
    void Form_Activate() override { events << "Form2 activate"; }
    void Form_Unload() override { events << "Form2 unload"; }

    QPushButton* Command1;
};

// The top-level windows as the X server stacks them, bottom to top; empty
// without an X display (offscreen there is no stacking).
std::vector<WId> stacking() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->display()) return {};
    Display* d = x11->display();
    // A round trip: the server has done every request sent before it.
    XSync(d, False);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) return {};
    std::vector<WId> out(children, children + n);
    XFree(children);
    return out;
}

void drain() {
    QCoreApplication::processEvents();
    bv::test::flushDeferredDeletes();
}

// What the program asked of the window manager so far is done, and its
// answers (the keyboard moved, a window focused) have been taken: an
// operator's touch comes after that.
void windowManagerDone() {
    QVERIFY(bv::test::windowManagerCaughtUp());
    drain();
    drain();
}

} // namespace

class FormsGuiTest : public QObject {
    Q_OBJECT
private slots:
    void init() { events.clear(); }
    void cleanup() {
        Forms::unloadAll();
        bv::test::flushDeferredDeletes();
    }

    void firstTouchCreatesHiddenAndLoadsOnce();
    void activationRunsAfterTheShowingHandler();
    void activationRunsOncePerShow();
    void activationIsDroppedWhenHiddenOrUnloadedFirst();
    void theWindowBehindIsActivatedOnceWhenTheOneInUseGoes();
    void aBoxAnsweredActivatesNothingAndTheWindowBehindWaitsForIt();
    void aTouchOnAWindowBesideTheOneInUseActivatesItFirst();
    void keysTypedBeforeTheActivationWaitForIt();
    void keysTypedAheadGoToTheWindowEachKeyBringsUp();
    void aWindowsOwnKeysActAfterItsActivation();
    void noActivationRunsUnderABox();
    void theWindowBehindIsActivatedWhenADialogOfTheToolkitCloses();
    void aMinimisedWindowIsActivatedWhenRestoredNotWhenTheOneInFrontGoes();
    void afterABoxTheOperatorMovesTheKeyboardWithoutTheMouse();
    void unloadDestroysAndNextTouchStartsAfresh();
    void windowCanUnloadItselfFromItsOwnHandler();
    void closeBoxUnloads();
    void windowDeletedDirectlyLeavesTheRegistry();
    void unloadAllGoesNewestFirst();
    void designVisibleFollowsTheDesignNotTheScreen();
    void aWindowShownAgainComesUpInFront();
    void theKeyboardGoesBackToTheWindowAnOkEnablesAgain();
    void aWindowStandsOverTheWindowInFrontWhenShown();
    void aFullScreenWindowShownAgainIsFullScreenAgain();
    void theKeyboardOfADisabledWindowGoesToTheWindowOverIt();
};

void FormsGuiTest::firstTouchCreatesHiddenAndLoadsOnce() {
    QVERIFY(!Forms::exists<Form1>());
    Form1& a = Forms::get<Form1>();
    Form1& b = Forms::get<Form1>();
    QCOMPARE(&a, &b);
    QVERIFY(Forms::exists<Form1>());
    QVERIFY(!Forms::exists<Form2>());
    QVERIFY(a.loadSawItself);
    QVERIFY(!a.isVisible());
    QVERIFY(!a.designVisible());
    drain();
    QCOMPARE(events, QStringList{"Form1 load"});
}

void FormsGuiTest::activationRunsAfterTheShowingHandler() {
    // A handler shows a window and then goes on with its own work; the
    // window's activation must see that work done.
    QPushButton Command1;
    QObject::connect(&Command1, &QPushButton::clicked, [] {
        Forms::show<Form1>();
        events << "handler done";
    });

    Command1.click();
    QCOMPARE(events, (QStringList{"Form1 load", "handler done"}));
    drain();
    QCOMPARE(events, (QStringList{"Form1 load", "handler done", "Form1 activate"}));
    QVERIFY(Forms::get<Form1>().designVisible());
}

void FormsGuiTest::activationRunsOncePerShow() {
    Form1& f = Forms::get<Form1>();
    events.clear();
    Forms::show(f);
    drain();
    drain();
    QCOMPARE(events.count("Form1 activate"), 1);

    // Shown again while already on screen: activated again, once.
    Forms::show(f);
    drain();
    QCOMPARE(events.count("Form1 activate"), 2);

    Forms::show(f);
    Forms::show(f);
    drain();
    QCOMPARE(events.count("Form1 activate"), 4);
}

void FormsGuiTest::activationIsDroppedWhenHiddenOrUnloadedFirst() {
    Form1& f = Forms::get<Form1>();
    Forms::show(f);
    Forms::hide(f);
    drain();
    QCOMPARE(events.count("Form1 activate"), 0);

    Forms::show(f);
    Forms::unload(f);
    drain();
    QCOMPARE(events.count("Form1 activate"), 0);
    QVERIFY(!Forms::exists<Form1>());
}

void FormsGuiTest::theWindowBehindIsActivatedOnceWhenTheOneInUseGoes() {
    Form1& behind = Forms::show<Form1>();
    drain();
    Form2& over = Forms::show<Form2>();
    drain();
    QCOMPARE(Forms::active(), &over);
    events.clear();

    // Hidden: the window behind becomes the active one, once.
    Forms::hide(over);
    QVERIFY(events.isEmpty()); // after the handler that hid it
    drain();
    drain();
    QCOMPARE(events, QStringList{"Form1 activate"});
    QCOMPARE(Forms::active(), &behind);

    // Unloaded by its own button: the same.
    Forms::show(over);
    drain();
    events.clear();
    QTest::mouseClick(over.Command1, Qt::LeftButton);
    drain();
    drain();
    QCOMPARE(events, (QStringList{"Form2 unload", "Form1 activate"}));

    // A window shown by the handler that hid the one in use is the active
    // one: only its own activation runs.
    Form2& again = Forms::show<Form2>();
    drain();
    events.clear();
    Forms::hide(again);
    Forms::show(behind);
    drain();
    drain();
    QCOMPARE(events, QStringList{"Form1 activate"});

    // A window hidden behind the one in use changes nothing.
    Forms::show(again);
    drain();
    windowManagerDone();
    events.clear();
    Forms::hide(behind);
    drain();
    windowManagerDone();
    QVERIFY2(events.isEmpty(), qPrintable(events.join(u", ")));
    QCOMPARE(Forms::active(), &again);

    // The window behind is disabled (a dialog of its own is still up, say):
    // it does not become the active window.
    Forms::show(behind);
    drain();
    Forms::show(again);
    drain();
    behind.setEnabled(false);
    events.clear();
    Forms::hide(again);
    drain();
    drain();
    QVERIFY(events.isEmpty());
}

void FormsGuiTest::aBoxAnsweredActivatesNothingAndTheWindowBehindWaitsForIt() {
    bv::platform::installWidgetDialogs();
    Form1& behind = Forms::show<Form1>();
    drain();
    Form2& over = Forms::show<Form2>();
    drain();
    events.clear();

    // A box over the window in use: answered, the window is still the one in
    // use, and has the keyboard back, whichever window the box left it to.
    QTimer::singleShot(0, [&] {
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) behind.activateWindow();
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Ok)->click();
    });
    bv::platform::MsgBox(QStringLiteral("Scan Unsuccessful"), bv::platform::MsgIcon::Information,
                         QStringLiteral("Barcode Reader"));
    drain();
    drain();
    QVERIFY(events.isEmpty());
    QCOMPARE(Forms::active(), &over);
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QCOMPARE(QApplication::activeWindow(), &over);

    // The window in use hidden, then a box: the window behind becomes the
    // active one once the box is answered, not under it.
    QStringList underTheBox;
    QTimer::singleShot(0, [&] {
        drain();
        underTheBox = events;
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Ok)->click();
    });
    Forms::hide(over);
    bv::platform::MsgBox(QStringLiteral("Cancel Selection"), bv::platform::MsgIcon::Information,
                         QStringLiteral("Cancel Selection"));
    QVERIFY(underTheBox.isEmpty());
    drain();
    drain();
    QCOMPARE(events, QStringList{"Form1 activate"});
    QCOMPARE(Forms::active(), &behind);
    bv::platform::setDialogBackend(nullptr);
}

void FormsGuiTest::aTouchOnAWindowBesideTheOneInUseActivatesItFirst() {
    Form1& beside = Forms::show<Form1>();
    drain();
    Form2& inUse = Forms::show<Form2>();
    drain();
    windowManagerDone();
    QCOMPARE(Forms::active(), &inUse);
    QObject::connect(beside.Command1, &QPushButton::clicked, [] { events << "Form1 click"; });
    events.clear();
    QTest::mouseClick(beside.Command1, Qt::LeftButton);
    QCOMPARE(events, (QStringList{"Form1 activate", "Form1 click"}));
    QCOMPARE(Forms::active(), &beside);
    // The active window touched again: nothing more.
    QTest::mouseClick(beside.Command1, Qt::LeftButton);
    QCOMPARE(events.count("Form1 activate"), 1);
    // A disabled window takes no touch.
    Forms::show(inUse);
    drain();
    windowManagerDone();
    beside.setEnabled(false);
    events.clear();
    QTest::mouseClick(&beside, Qt::LeftButton);
    QVERIFY(events.isEmpty());
    QCOMPARE(Forms::active(), &inUse);
}

namespace {

// A name box offered with a default to type over, as the non-inventory
// item's "Sundry": the activation selects it.
class NameEntry : public FormBase {
public:
    NameEntry() {
        Text1 = new QLineEdit(this);
        Text1->setFocus();
    }
    void Form_Load() override { Text1->setText("Sundry"); }
    void Form_Activate() override {
        Text1->setFocus();
        Text1->selectAll();
    }
    QLineEdit* Text1;
};

} // namespace

void FormsGuiTest::keysTypedBeforeTheActivationWaitForIt() {
    Form1& caller = Forms::show<Form1>();
    drain();
    // Typed at once, as a quick hand or a scanner types after F9.
    NameEntry& entry = Forms::show<NameEntry>();
    caller.setEnabled(false);
    QTest::keyClicks(entry.Text1, "Tea");
    drain();
    drain();
    QCOMPARE(entry.Text1->text(), QStringLiteral("Tea"));

    // A key that reaches the disabled window behind (the window system has
    // yet to move the keyboard) goes to the window in use.
    QTest::keyClicks(caller.Command1, "s");
    drain();
    QCOMPARE(entry.Text1->text(), QStringLiteral("Teas"));

    // So does one that reaches it before the window over it has activated:
    // after the activation, over the text it selects.
    Forms::unload(entry);
    drain();
    NameEntry& again = Forms::show<NameEntry>();
    QTest::keyClicks(caller.Command1, "x");
    drain();
    drain();
    QCOMPARE(again.Text1->text(), QStringLiteral("x"));
}

namespace {

// The quantity asked after the name, as the price computer after the
// non-inventory item: its OK brings it up.
class QuantityEntry : public FormBase {
public:
    QuantityEntry() {
        Text1 = new QLineEdit(this);
        keys = new bv::ui::WindowKeys(this);
    }
    void Form_Activate() override {
        events << "QuantityEntry activate";
        Text1->setText("1");
        Text1->setFocus();
        Text1->selectAll();
    }
    QLineEdit* Text1;
    bv::ui::WindowKeys* keys;
};

class NamedItem : public NameEntry {
public:
    NamedItem() {
        Command1 = new QPushButton("&OK", this);
        auto* keys = new bv::ui::WindowKeys(this);
        keys->setDefaultButton(Command1);
        connect(Command1, &QPushButton::clicked, this, [this] {
            events << "NamedItem OK " + Text1->text();
            Forms::unload(*this);
            Forms::show<QuantityEntry>();
        });
    }
    QPushButton* Command1;
};

} // namespace

void FormsGuiTest::keysTypedAheadGoToTheWindowEachKeyBringsUp() {
    Form1& screen = Forms::show<Form1>();
    drain();
    // F9, the name, Enter, the quantity: typed before either window has
    // come up, as on a till held up for a moment.
    Forms::show<NamedItem>();
    screen.setEnabled(false);
    QTest::keyClicks(&screen, "Tea");
    QTest::keyClick(&screen, Qt::Key_Return);
    QTest::keyClicks(&screen, "2");
    for (int i = 0; i < 6; ++i)
        drain();
    QCOMPARE(events.filter("NamedItem"), QStringList{"NamedItem OK Tea"});
    QVERIFY(Forms::exists<QuantityEntry>());
    QCOMPARE(Forms::get<QuantityEntry>().Text1->text(), QStringLiteral("2"));
    QCOMPARE(Forms::active(), &Forms::get<QuantityEntry>());
}

void FormsGuiTest::aWindowsOwnKeysActAfterItsActivation() {
    Form1& caller = Forms::show<Form1>();
    drain();
    // The window's own key handling is made with it, after the layer's:
    // its Enter is still asked only once the key is the window's to take.
    auto& q = Forms::show<QuantityEntry>();
    auto* ok = new QPushButton("OK", &q);
    ok->show();
    q.keys->setDefaultButton(ok);
    QObject::connect(ok, &QPushButton::clicked, [&q] { events << "OK " + q.Text1->text(); });
    caller.setEnabled(false);
    events.clear();
    QTest::keyClicks(q.Text1, "3");
    QTest::keyClick(q.Text1, Qt::Key_Return);
    QVERIFY(events.isEmpty());
    drain();
    drain();
    QCOMPARE(events, (QStringList{"QuantityEntry activate", "OK 3"}));
}

namespace {

// A window whose activation asks a box the first time.
class Asking : public FormBase {
public:
    void Form_Activate() override {
        events << "Asking activate";
        if (asked) return;
        asked = true;
        bv::platform::MsgBox(QStringLiteral("Stock Control is off."),
                             bv::platform::MsgIcon::Information,
                             QStringLiteral("Stock Control Off"));
        events << "Asking answered";
    }
    bool asked = false;
};

// Answers the next box by its OK once the program's events have run under
// it, and keeps what had happened by then.
void answerBoxAfterEvents(QStringList* underTheBox) {
    QTimer::singleShot(0, [underTheBox] {
        drain();
        drain();
        *underTheBox = events;
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Ok)->click();
    });
}

} // namespace

void FormsGuiTest::noActivationRunsUnderABox() {
    bv::platform::installWidgetDialogs();
    // One handler shows two windows; the first one's activation asks a box.
    QStringList underTheBox;
    answerBoxAfterEvents(&underTheBox);
    Forms::show<Asking>();
    Forms::show<Form2>();
    drain();
    drain();
    bv::platform::setDialogBackend(nullptr);
    QCOMPARE(underTheBox, (QStringList{"Form2 load", "Asking activate"}));
    QCOMPARE(events,
             (QStringList{"Form2 load", "Asking activate", "Asking answered", "Form2 activate"}));
}

void FormsGuiTest::theWindowBehindIsActivatedWhenADialogOfTheToolkitCloses() {
    Form1& behind = Forms::show<Form1>();
    Form2& over = Forms::show<Form2>();
    drain();
    events.clear();
    // The window in use goes, and a dialog of the toolkit's own (a print or
    // file dialog) is up before the window behind has the keyboard.
    QStringList underTheDialog;
    QDialog dialog;
    QTimer::singleShot(0, [&] {
        drain();
        underTheDialog = events;
        dialog.accept();
    });
    Forms::hide(over);
    dialog.exec();
    drain();
    drain();
    QVERIFY(underTheDialog.isEmpty());
    QCOMPARE(events, QStringList{"Form1 activate"});
    QCOMPARE(Forms::active(), &behind);
}

void FormsGuiTest::aMinimisedWindowIsActivatedWhenRestoredNotWhenTheOneInFrontGoes() {
    Form1& behind = Forms::show<Form1>();
    drain();
    windowManagerDone();
    behind.setWindowState(Qt::WindowMinimized);
    QTRY_VERIFY_WITH_TIMEOUT(behind.isMinimized(), 30000);
    // On a desktop, minimised as the window manager keeps it too.
    if (bv::test::desktopRunning())
        QTRY_VERIFY_WITH_TIMEOUT(bv::test::windowState(behind).contains(QStringLiteral("HIDDEN")), 30000);
    windowManagerDone();
    Form2& over = Forms::show<Form2>();
    drain();
    windowManagerDone();
    events.clear();
    Forms::hide(over);
    drain();
    windowManagerDone();
    // Left where the operator put it.
    QVERIFY2(events.isEmpty(), qPrintable(events.join(u", ")));
    QCOMPARE(Forms::active(), nullptr);
    // Restored: it is the window in use again.
    behind.setWindowState(Qt::WindowNoState);
    QTRY_VERIFY_WITH_TIMEOUT(!behind.isMinimized(), 30000);
    drain();
    drain();
    QCOMPARE(events, QStringList{"Form1 activate"});
    QCOMPARE(Forms::active(), &behind);
}

void FormsGuiTest::afterABoxTheOperatorMovesTheKeyboardWithoutTheMouse() {
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        QSKIP("a window manager's keys move the keyboard on a desktop (the road tests')");
    Form1& other = Forms::show<Form1>();
    Form2& inUse = Forms::show<Form2>();
    drain();
    bv::platform::MsgBox(QStringLiteral("Scan Unsuccessful"), bv::platform::MsgIcon::Information,
                         QStringLiteral("Barcode Reader"));
    drain();
    drain();
    QCOMPARE(Forms::active(), &inUse);
    // The window manager hands the keyboard on as the box goes: it comes
    // back.
    events.clear();
    other.activateWindow();
    // Its arrival, the hand-back, and the window system's answer to it.
    for (int i = 0; i < 4; ++i)
        drain();
    QVERIFY(events.isEmpty());
    QCOMPARE(Forms::active(), &inUse);
    QCOMPARE(QApplication::activeWindow(), &inUse);
    // The operator at the window in use again (the Alt of Alt+Tab reaches
    // it), then Alt+Tab or the taskbar: the window system gives the other
    // window the keyboard, and it becomes the one in use.
    QTest::keyClick(&inUse, Qt::Key_Alt);
    other.activateWindow();
    drain();
    drain();
    QCOMPARE(events, QStringList{"Form1 activate"});
    QCOMPARE(Forms::active(), &other);
    QCOMPARE(QApplication::activeWindow(), &other);
}

void FormsGuiTest::unloadDestroysAndNextTouchStartsAfresh() {
    Form1& old = Forms::get<Form1>();
    old.Counter = 7;
    Forms::show(old);
    drain();
    QPointer<Form1> gone(&old);
    events.clear();

    Forms::unload(old);
    QCOMPARE(events, QStringList{"Form1 unload"});
    QVERIFY(!Forms::exists<Form1>());
    QVERIFY(!old.designVisible());
    bv::test::flushDeferredDeletes();
    QVERIFY2(gone.isNull(), "the unloaded window was not destroyed");

    // Unloading a window that is already gone does nothing.
    Forms::unload<Form1>();
    QCOMPARE(events, QStringList{"Form1 unload"});

    Form1& fresh = Forms::get<Form1>();
    QCOMPARE(fresh.Counter, 0);
    QVERIFY(!fresh.designVisible());
    QCOMPARE(events, (QStringList{"Form1 unload", "Form1 load"}));
}

void FormsGuiTest::windowCanUnloadItselfFromItsOwnHandler() {
    Form2& f = Forms::show<Form2>();
    drain();
    QPointer<Form2> w(&f);
    QTest::keyClick(f.Command1, Qt::Key_Space); // the button's handler unloads its window
    QVERIFY(!Forms::exists<Form2>());
    drain();
    QVERIFY(w.isNull());
    QCOMPARE(events, (QStringList{"Form2 load", "Form2 activate", "Form2 unload"}));
}

void FormsGuiTest::closeBoxUnloads() {
    Form1& f = Forms::show<Form1>();
    drain();
    QPointer<Form1> w(&f);
    QVERIFY(f.close());
    QVERIFY(!Forms::exists<Form1>());
    drain();
    QVERIFY(w.isNull());
    QCOMPARE(events.count("Form1 unload"), 1);
}

void FormsGuiTest::windowDeletedDirectlyLeavesTheRegistry() {
    delete &Forms::get<Form1>();
    QVERIFY(!Forms::exists<Form1>());
    Forms::get<Form1>();
    QCOMPARE(events.count("Form1 load"), 2);
}

void FormsGuiTest::unloadAllGoesNewestFirst() {
    Forms::get<Form2>();
    Forms::get<Form1>();
    Forms::unloadAll();
    QCOMPARE(events, (QStringList{"Form2 load", "Form1 load", "Form1 unload", "Form2 unload"}));
    QVERIFY(!Forms::exists<Form1>());
    QVERIFY(!Forms::exists<Form2>());
}

void FormsGuiTest::designVisibleFollowsTheDesignNotTheScreen() {
    using bv::ui::designVisible;
    Form1& f = Forms::get<Form1>();

    // Loaded, not shown: the window is not visible, its controls are.
    QVERIFY(!designVisible(&f));
    QVERIFY(designVisible(f.Command1));
    QVERIFY(!f.Command1->isVisible());
    QVERIFY(!designVisible(f.Label1));
    // A control keeps its own setting inside a hidden frame.
    QVERIFY(designVisible(f.Text1));
    QVERIFY(!designVisible(f.Frame1));

    Forms::show(f);
    drain();
    QVERIFY(designVisible(&f));
    QVERIFY(designVisible(f.Command1));
    QVERIFY(f.Command1->isVisible());
    QVERIFY(!designVisible(f.Label1));

    f.Label1->show();
    QVERIFY(designVisible(f.Label1));

    Forms::hide(f);
    QVERIFY(!f.designVisible());
    QVERIFY(designVisible(f.Command1));
    QVERIFY(!f.Command1->isVisible());
    QVERIFY(designVisible(f.Label1));

    // Hidden by Qt directly (not through the registry) counts as well.
    Forms::show(f);
    f.hide();
    QVERIFY(!f.designVisible());
}

void FormsGuiTest::aWindowShownAgainComesUpInFront() {
    // The log-in window hidden during a sale, the sales screen brought to the
    // front meanwhile, and the log-in shown again at the end of the sale.
    Form1& screen = Forms::get<Form1>();
    Form2& login = Forms::get<Form2>();
    Forms::show(screen);
    Forms::show(login);
    drain();
    Forms::hide(login);
    Forms::show(screen);
    Forms::show(login);
    drain();
    const std::vector<WId> stack = stacking();
    const auto at = [&stack](const QWidget& w) {
        return std::find(stack.begin(), stack.end(), w.winId()) - stack.begin();
    };
    if (stack.empty() || at(screen) == qsizetype(stack.size()) ||
        at(login) == qsizetype(stack.size()))
        QSKIP("the windows are stacked by an X display with no window manager only");
    QVERIFY2(at(login) > at(screen), "the window shown again is under the one raised before");
}

void FormsGuiTest::theKeyboardGoesBackToTheWindowAnOkEnablesAgain() {
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        QSKIP("on a display the window system moves the keyboard, in its own time");
    Form1& caller = Forms::show<Form1>();
    drain();
    caller.setEnabled(false);
    Form2& calculator = Forms::show<Form2>();
    drain();
    QCOMPARE(QApplication::activeWindow(), &calculator);
    // Its Apply: the caller enabled again with the focus on its box, and the
    // calculator gone.
    caller.setEnabled(true);
    caller.Command1->setFocus();
    Forms::unload(calculator);
    drain();
    drain();
    QCOMPARE(QApplication::activeWindow(), &caller);
    QCOMPARE(QApplication::focusWidget(), caller.Command1);
}

namespace {

class SalesScreen : public FormBase {
public:
    SalesScreen() { setWindowState(Qt::WindowFullScreen); }
};
class Schedule : public FormBase {
public:
    Schedule() { setWindowState(Qt::WindowFullScreen); }
};
class Dialog1 : public FormBase {};
class Dialog2 : public FormBase {};

} // namespace

void FormsGuiTest::aWindowStandsOverTheWindowInFrontWhenShown() {
    auto& screen = Forms::show<SalesScreen>();
    auto& pc = Forms::show<Dialog1>();
    drain();
    QCOMPARE(screen.owner(), nullptr);
    QCOMPARE(pc.owner(), &screen);
    // A full-screen window shown later stands over none: the sales screen
    // and the schedule come in front of each other in turn.
    auto& schedule = Forms::show<Schedule>();
    auto& summary = Forms::show<Dialog2>();
    drain();
    // A window manager activates the windows in its own time.
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), &summary, 30000);
    QCOMPARE(schedule.owner(), nullptr);
    QCOMPARE(summary.owner(), &schedule);
    // Shown again, a window stands over the window now in front.
    Forms::show(pc);
    QCOMPARE(pc.owner(), &summary);
    // Its owner hidden, a window stands over its owner's owner; over none,
    // it stands over its owner still, to be over it when it comes back; its
    // owner unloaded, over the window in front.
    Forms::hide(summary);
    QCOMPARE(pc.owner(), &schedule);
    Forms::hide(schedule);
    QCOMPARE(pc.owner(), &schedule);
    Forms::show(schedule);
    Forms::unload(schedule);
    QCOMPARE(pc.owner(), &screen);
}

void FormsGuiTest::aFullScreenWindowShownAgainIsFullScreenAgain() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->display()) QSKIP("a window manager's states are an X display's");
    auto& screen = Forms::show<SalesScreen>();
    drain();
    QVERIFY(screen.isFullScreen());
    Forms::hide(screen);
    // What some window managers do to a window withdrawn: its state is
    // emptied, and the toolkit takes the window out of full screen.
    Display* d = x11->display();
    XChangeProperty(d, screen.winId(), XInternAtom(d, "_NET_WM_STATE", False), XA_ATOM, 32,
                    PropModeReplace, nullptr, 0);
    XSync(d, False);
    QTRY_VERIFY_WITH_TIMEOUT(!screen.isFullScreen(), 30000);
    Forms::show(screen);
    drain();
    QVERIFY(screen.isFullScreen());
    // The program's own choice still holds.
    screen.setWindowState(Qt::WindowNoState);
    Forms::hide(screen);
    Forms::show(screen);
    QVERIFY(!screen.isFullScreen());
}

void FormsGuiTest::theKeyboardOfADisabledWindowGoesToTheWindowOverIt() {
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        QSKIP("on a desktop the tap behind is the road test's (under a window manager)");
    auto& screen = Forms::show<SalesScreen>();
    auto& balance = Forms::show<Dialog1>();
    drain();
    screen.setEnabled(false);
    QCOMPARE(QApplication::activeWindow(), &balance);
    // The window system gives the disabled window the keyboard, as a window
    // manager does for a tap on it.
    screen.activateWindow();
    // The tap's hand-on, then the window system's answer to it, each after
    // what was queued before it.
    for (int i = 0; i < 4; ++i)
        drain();
    QCOMPARE(QApplication::activeWindow(), &balance);
}

BV_GUI_TEST_MAIN(FormsGuiTest)
#include "forms_guitest.moc"
