// The real boxes, driven by key presses as the operator would press them.
#include "platform/dialogs.h"
#include "platform/dialogs_ui.h"
#include "support/gui_main_ui.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace bv::platform;

namespace {

// Runs `act` once on the modal box as soon as it is up. A box the action
// failed to close is rejected after a while, so a fault fails the test rather
// than hanging it.
class ModalDriver {
public:
    // The timer starts in the constructor, so the driver must be made before the blocking call
    // that opens the box; its ticks then run inside that box's own event loop.
    explicit ModalDriver(std::function<void(QWidget*)> act) : act_(std::move(act)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start(10);
    }
    bool leftOpen() const { return leftOpen_; }

private:
    // Each tick, every 10 ms, looks for the current modal widget and returns while there is none,
    // so ticks before the box opens do nothing.
    void tick() {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) return;
        // The action runs on the first modal widget seen and never again; a later, different modal
        // widget is left alone.
        if (!acted_) {
            acted_ = true;
            box_ = w;
            act_(w);
        } else if (w == box_ && ++waited_ > 300) {
            leftOpen_ = true;
            // Only a QDialog can be rejected here; any other modal widget is just marked as left
            // open.
            if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
        }
    }

    std::function<void(QWidget*)> act_;
    QTimer timer_;
    // A QPointer goes null when the box is destroyed, so a deleted box never matches a later
    // widget at the same address.
    QPointer<QWidget> box_;
    bool acted_ = false;
    int waited_ = 0;
    bool leftOpen_ = false;
};

// Where the operator's keys land: the focused control of the box.
QWidget* keyTarget(QWidget* box) {
    // Falls back to the box itself when none of its controls has focus.
    return box->focusWidget() ? box->focusWidget() : box;
}

} // namespace

class DialogsGuiTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installWidgetDialogs(); }
    void cleanupTestCase() { setDialogBackend(nullptr); }

    void messageBoxKeys_data();
    void messageBoxKeys();
    void messageBoxShowsTheRequest();
    void inputBox_data();
    void inputBox();
};

void DialogsGuiTest::messageBoxKeys_data() {
    // Enums go into int columns and are cast back in messageBoxKeys, so the table needs no
    // registered metatypes.
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected");

    auto row = [](const char* name, MsgButtons b, MsgResult d, Qt::Key k, MsgResult e) {
        QTest::newRow(name) << int(b) << int(d) << int(k) << int(e);
    };
    row("Enter on Yes/No, default No", MsgButtons::YesNo, MsgResult::No, Qt::Key_Return,
        MsgResult::No);
    // Ok is not a button of a Yes/No box, so Enter falls to the box's first button, Yes.
    row("Enter on Yes/No, default left alone", MsgButtons::YesNo, MsgResult::Ok, Qt::Key_Return,
        MsgResult::Yes);
    // Escape gives No even though Yes is the default here.
    row("Escape on Yes/No", MsgButtons::YesNo, MsgResult::Yes, Qt::Key_Escape, MsgResult::No);
    row("Enter on OK/Cancel, default Cancel", MsgButtons::OkCancel, MsgResult::Cancel,
        Qt::Key_Return, MsgResult::Cancel);
    // A box with only OK has nothing else to give, so Escape still yields Ok.
    row("Escape on OK", MsgButtons::Ok, MsgResult::Ok, Qt::Key_Escape, MsgResult::Ok);
}

void DialogsGuiTest::messageBoxKeys() {
    QFETCH(int, buttons);
    QFETCH(int, defaultButton);
    QFETCH(int, key);
    QFETCH(int, expected);

    ModalDriver driver([key](QWidget* w) { QTest::keyClick(keyTarget(w), Qt::Key(key)); });

    MsgBoxRequest req;
    req.text = "Are you sure?";
    req.title = "Question";
    req.buttons = MsgButtons(buttons);
    req.defaultButton = MsgResult(defaultButton);
    MsgResult got = MsgBox(req);

    // Checked first, so a box that stayed open is reported as that rather than as a wrong answer
    // from the forced reject.
    QVERIFY2(!driver.leftOpen(), "the key did not close the box");
    QCOMPARE(int(got), expected);
}

void DialogsGuiTest::messageBoxShowsTheRequest() {
    QString text, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat format = Qt::AutoText;
    int buttonCount = 0;
    // The box's state is read inside the action while the box is still up, and compared only after
    // AskYesNo returns.
    ModalDriver driver([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        // A failing QVERIFY here returns only from the lambda; the box then stays open until the
        // driver rejects it, and leftOpen fails the test.
        QVERIFY(box);
        text = box->text();
        title = box->windowTitle();
        icon = box->icon();
        format = box->textFormat();
        buttonCount = int(box->buttons().size());
        // Clicking Yes is what makes AskYesNo return true below.
        box->button(QMessageBox::Yes)->click();
    });

    // Markup-like text is the system's own text and must appear as typed.
    const QString message = "Delete <all> records?";
    QVERIFY(AskYesNo(message, "Trash Records", MsgIcon::Critical, true));
    QVERIFY(!driver.leftOpen());
    QCOMPARE(text, message);
    QCOMPARE(title, QString("Trash Records"));
    QCOMPARE(icon, QMessageBox::Critical);
    // Plain text is why the angle brackets survive; rich or auto-detected text could take "<all>"
    // for a tag.
    QCOMPARE(format, Qt::PlainText);
    // Yes and No only.
    QCOMPARE(buttonCount, 2);
}

void DialogsGuiTest::inputBox_data() {
    QTest::addColumn<bool>("masked");
    QTest::addColumn<QString>("defaultText");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("finish"); // "enter", "escape" or "close"
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("text");

    QTest::newRow("masked, typed, Enter") << true << ""
                                          << "secret"
                                          << "enter" << true << "secret";
    // The result is "2000", not "10012000", so the first keys typed must replace the default.
    QTest::newRow("typing replaces the default") << false << "1001"
                                                 << "2000"
                                                 << "enter" << true << "2000";
    // No keys are typed, so Enter returns the default untouched.
    QTest::newRow("default kept") << false << "1001"
                                  << ""
                                  << "enter" << true << "1001";
    // Escape throws away the typed text: the result is empty and not accepted.
    QTest::newRow("Escape") << false << "1001"
                            << "abc"
                            << "escape" << false << "";
    // Closing the window counts as a cancel, the same as Escape.
    QTest::newRow("close box") << true << ""
                               << "secret"
                               << "close" << false << "";
}

void DialogsGuiTest::inputBox() {
    QFETCH(bool, masked);
    QFETCH(QString, defaultText);
    QFETCH(QString, typed);
    QFETCH(QString, finish);
    QFETCH(bool, accepted);
    QFETCH(QString, text);

    QLineEdit::EchoMode echo = QLineEdit::Normal;
    bool found = false;
    ModalDriver driver([&](QWidget* w) {
        auto* entry = w->findChild<QLineEdit*>();
        // Without a line edit nothing is pressed; found stays false and the box waits for the
        // driver to reject it.
        if (!entry) return;
        found = true;
        // The echo mode is read before typing, as the box first shows it.
        echo = entry->echoMode();
        if (!typed.isEmpty()) QTest::keyClicks(keyTarget(w), typed);
        if (finish == "enter")
            QTest::keyClick(keyTarget(w), Qt::Key_Return);
        else if (finish == "escape")
            QTest::keyClick(keyTarget(w), Qt::Key_Escape);
        else
            w->close();
    });

    InputBoxRequest req;
    req.prompt = "Enter Password";
    req.title = "Password";
    req.defaultText = defaultText;
    req.masked = masked;
    InputBoxResult got = InputBox(req);

    // found is checked before leftOpen because a missing line edit also leaves the box open.
    QVERIFY2(found, "no line edit in the input box");
    QVERIFY2(!driver.leftOpen(), "the input box stayed open");
    QCOMPARE(echo, masked ? QLineEdit::Password : QLineEdit::Normal);
    QCOMPARE(got.accepted, accepted);
    QCOMPARE(got.text, text);
}

BV_GUI_TEST_MAIN(DialogsGuiTest)
#include "dialogs_guitest.moc"
