// The keys of a modeless window: the window sees each key once before its
// controls, Enter presses the default button and Escape the cancel button,
// and an access key presses its button as a click does, after the box being
// left has been checked.
#include "support/gui_main_ui.h"
#include "ui/conventions_ui.h"
#include "ui/window_support_ui.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using bv::ui::WindowKeys;

class WindowKeysTest : public QObject {
    Q_OBJECT

    // A window with a box inside a frame, as the windows here are built.
    struct Window {
        QWidget window;
        QFrame* frame = new QFrame(&window);
        QLineEdit* box = new QLineEdit(frame);
        QPushButton* ok = new QPushButton(QStringLiteral("&OK"), &window);
        QPushButton* cancel = new QPushButton(QStringLiteral("&Cancel"), &window);
        WindowKeys* keys = new WindowKeys(&window);
        QStringList previewed;
        int okPresses = 0;
        int cancelPresses = 0;

        Window() {
            keys->setPreview([this](QKeyEvent& e) {
                previewed << QKeySequence(e.key()).toString();
                return e.key() == Qt::Key_F4;
            });
            keys->setDefaultButton(ok);
            keys->setCancelButton(cancel);
            QObject::connect(ok, &QPushButton::clicked, [this] { ++okPresses; });
            QObject::connect(cancel, &QPushButton::clicked, [this] { ++cancelPresses; });
            window.show();
        }
    };

private slots:
    void theWindowSeesEachKeyOnceBeforeItsControls() {
        Window w;
        // F5 is ignored by the box and travels up to the frame and the
        // window: still one look for the window.
        QTest::keyClick(w.box, Qt::Key_F5);
        QCOMPARE(w.previewed, QStringList{QStringLiteral("F5")});
        // A key the preview takes never reaches the box.
        QTest::keyClick(w.box, Qt::Key_F4);
        QTest::keyClick(w.box, Qt::Key_A);
        QCOMPARE(w.box->text(), QStringLiteral("a"));
        QCOMPARE(w.previewed.size(), 3);

        // The next press may be built where the last one was; once that one
        // was released it is a new key, also when it goes to the window.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_F6, Qt::NoModifier);
        QApplication::sendEvent(w.box, &press);
        QApplication::sendEvent(w.box, &release);
        QApplication::sendEvent(&w.window, &press);
        QCOMPARE(w.previewed.count(QStringLiteral("F6")), 2);

        // A disabled window (a dialog of its own is up) sees nothing.
        w.window.setEnabled(false);
        QTest::keyClick(&w.window, Qt::Key_F5);
        QCOMPARE(w.previewed.count(QStringLiteral("F5")), 1);
    }

    void enterAndEscapePressTheWindowsButtons() {
        Window w;
        QTest::keyClick(w.box, Qt::Key_Return);
        QTest::keyClick(w.box, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(w.okPresses, 2);
        QTest::keyClick(w.box, Qt::Key_Escape);
        QCOMPARE(w.cancelPresses, 1);
        // A focused button is pressed by its own Enter.
        w.cancel->setFocus();
        QTest::keyClick(w.cancel, Qt::Key_Return);
        QCOMPARE(w.cancelPresses, 2);
        QCOMPARE(w.okPresses, 2);
        // A hidden default button is not pressed.
        w.ok->hide();
        QTest::keyClick(w.box, Qt::Key_Return);
        QCOMPARE(w.okPresses, 2);
    }
    // A box whose check on leaving rewrites what it holds (or refuses it),
    // and a command that reads the box.
    void anAccessKeyChecksTheBoxBeingLeftBeforeItsCommand() {
        Window w;
        auto* go = new QPushButton(QStringLiteral("&Go"), &w.window);
        go->show();
        bool refuse = false;
        QStringList events;
        bv::ui::attachLeaveCheck(w.box, [&] {
            events << QStringLiteral("left ") + w.box->text();
            if (refuse) return false;
            w.box->setText(w.box->text().toUpper());
            return true;
        });
        QObject::connect(go, &QPushButton::clicked,
                         [&] { events << QStringLiteral("go ") + w.box->text(); });
        w.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.window, 60000));
        w.box->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(w.box->hasFocus(), 20000);
        QTest::keyClicks(w.box, QStringLiteral("abc"));
        QTest::keyClick(w.box, Qt::Key_G, Qt::AltModifier);
        // At once, not after an animation: the check, then the command on
        // what the check left, and the focus on the button as a press leaves it.
        QCOMPARE(events, (QStringList{QStringLiteral("left abc"), QStringLiteral("go ABC")}));
        QVERIFY(go->hasFocus());
        // Pressed again where the focus already is: no box is left.
        QTest::keyClick(go, Qt::Key_G, Qt::AltModifier);
        QCOMPARE(events.size(), 3);

        // A box that refuses keeps the focus, and the command does not run.
        events.clear();
        refuse = true;
        w.box->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(w.box->hasFocus(), 20000);
        QTest::keyClick(w.box, Qt::Key_G, Qt::AltModifier);
        QCOMPARE(events, QStringList{QStringLiteral("left ABC")});
        QVERIFY(w.box->hasFocus());
        // A disabled button's key does nothing at all.
        refuse = false;
        go->setEnabled(false);
        QTest::keyClick(w.box, Qt::Key_G, Qt::AltModifier);
        QCOMPARE(events.size(), 1);
        QVERIFY(w.box->hasFocus());
    }
};

BV_GUI_TEST_MAIN(WindowKeysTest)
#include "window_keys_guitest.moc"
