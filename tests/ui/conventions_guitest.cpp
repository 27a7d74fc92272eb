#include "core/state.h"
#include "platform/dialogs.h"
#include "support/gui_main_ui.h"
#include "support/till_folder.h"
#include "ui/conventions_ui.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <cmath>
#include <memory>

using bv::core::state;
using bv::platform::DialogScript;
using bv::platform::MsgResult;
using namespace bv::settings;
using namespace bv::ui;

namespace {

const QString kTooLong20 = "Your text length is too long. The maximum length for this field is "
                           "20 characters. Please edit your entry.";

QFont designFont() {
    QFont f;
    f.setPointSizeF(8.25);
    return f;
}

// A window laid out on the design canvas, with one control of each kind the
// scaling treats differently.
struct DesignWindow {
    QWidget window;
    QLabel* label = new QLabel("Quantity", &window);
    QLineEdit* text = new QLineEdit(&window);
    QPushButton* button = new QPushButton("&OK", &window);
    QComboBox* combo = new QComboBox(&window);
    QListWidget* simple = new QListWidget(&window);
    QGroupBox* frame = new QGroupBox("Totals", &window);
    QLabel* inFrame = new QLabel("Total", frame);
    QTimer* timer = new QTimer(&window);

    DesignWindow() {
        setTwipsGeometry(&window, 1500, 1200, 6000, 4500);
        for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(text),
                           static_cast<QWidget*>(button), static_cast<QWidget*>(combo)})
            w->setFont(designFont());
        setTwipsGeometry(label, 300, 300, 1500, 300);
        setTwipsGeometry(text, 1950, 300, 1800, 375);
        setTwipsGeometry(button, 300, 900, 1200, 450);
        setTwipsGeometry(combo, 1950, 900, 1800, 375);
        markSimpleCombo(simple);
        setTwipsGeometry(simple, 300, 1500, 1500, 1200);
        setTwipsGeometry(frame, 2100, 1500, 3000, 1800);
        setTwipsGeometry(inFrame, 150, 300, 1200, 300);
        inFrame->setFont(designFont());
    }
};

QRect scaledRect(QRect r, double f, bool keepHeight = false) {
    auto s = [f](int v) { return static_cast<int>(std::lround(v * f)); };
    return {s(r.x()), s(r.y()), s(r.width()), keepHeight ? r.height() : s(r.height())};
}

} // namespace

class ConventionsGuiTest : public QObject {
    Q_OBJECT

private slots:
    void init() { bv::core::resetState(); }

    void scalingLeavesADesignSizedScreenAlone() {
        DesignWindow d;
        const QRect label = d.label->geometry();
        ScaleFormToScreen(&d.window, QSizeF(9600, 7200));
        QCOMPARE(d.label->geometry(), label);
        QCOMPARE(d.label->font().pointSizeF(), 8.25);
        QCOMPARE(d.window.size(), QSize(400, 300));
        QVERIFY(!state().SkipNextResize);
    }

    void scalingMovesControlsByTheirKind_data() {
        QTest::addColumn<QSizeF>("screen");
        QTest::addColumn<double>("factor");
        QTest::newRow("800x600") << QSizeF(12000, 9000) << 1.25;
        QTest::newRow("1024x768") << QSizeF(15360, 11520) << 1.6;
    }
    void scalingMovesControlsByTheirKind() {
        QFETCH(QSizeF, screen);
        QFETCH(double, factor);
        DesignWindow d;
        const QRect label = d.label->geometry(), text = d.text->geometry(),
                    button = d.button->geometry(), combo = d.combo->geometry(),
                    simple = d.simple->geometry(), frame = d.frame->geometry(),
                    inFrame = d.inFrame->geometry();
        const QPoint pos = d.window.pos();
        const QSize size = d.window.size();

        ScaleFormToScreen(&d.window, screen);

        QVERIFY(state().SkipNextResize);
        QCOMPARE(d.window.pos(), scaledRect(QRect(pos, size), factor).topLeft());
        QCOMPARE(d.window.size(), scaledRect(QRect(pos, size), factor).size());
        QCOMPARE(d.label->geometry(), scaledRect(label, factor));
        QCOMPARE(d.text->geometry(), scaledRect(text, factor));
        QCOMPARE(d.button->geometry(), scaledRect(button, factor));
        QCOMPARE(d.combo->geometry(), scaledRect(combo, factor, /*keepHeight=*/true));
        QCOMPARE(d.simple->geometry(), simple);
        QCOMPARE(d.frame->geometry(), scaledRect(frame, factor));
        // Relative to the frame, scaled the same way.
        QCOMPARE(d.inFrame->geometry(), scaledRect(inFrame, factor));

        // Labels and text boxes grow their text (8.25 pt is about 10.3 at
        // 800 x 600); a command button and a combo keep the design size.
        QCOMPARE(d.label->font().pointSizeF(), 8.25 * factor);
        QCOMPARE(d.text->font().pointSizeF(), 8.25 * factor);
        QCOMPARE(d.inFrame->font().pointSizeF(), 8.25 * factor);
        QCOMPARE(d.button->font().pointSizeF(), 8.25);
        QCOMPARE(d.combo->font().pointSizeF(), 8.25);

        // The window's own resize handling ignores this one resize only.
        QVERIFY(resizeHandshake());
        QVERIFY(!state().SkipNextResize);
        QVERIFY(!resizeHandshake());
    }

    void lengthCheckWarnsAboveTheLimitOnly() {
        Boxes b;
        attachLengthCheck(b.first, 20);
        b.first->setText(QString(20, u'n'));
        {
            DialogScript script;
            b.leaveFirst();
            QVERIFY(b.second->hasFocus());
            QCOMPARE(script.shown().size(), size_t(0));
        }
        b.first->setText(QString(21, u'n'));
        b.first->setFocus();
        DialogScript script;
        script.answer(MsgResult::Ok);
        b.leaveFirst();
        QCOMPARE(script.texts(), std::vector<QString>{kTooLong20});
        QCOMPARE(script.shown()[0].msg.title, QString("Too Many Characters"));
        QCOMPARE(script.shown()[0].msg.icon, bv::platform::MsgIcon::Warning);
        QVERIFY(b.first->hasFocus());
        QCOMPARE(b.first->text(), QString(21, u'n'));
        QVERIFY(state().SkipSelectAll);
        QCOMPARE(script.unexpected(), 0);
    }

    void checksDoNotFireAgainWhileTheirMessageIsUp() {
        Boxes b;
        attachLengthCheck(b.first, 20);
        // The box the focus was going to is too long as well: the focus moves
        // caused by the first warning must not bring up its warning too.
        attachLengthCheck(b.second, 5);
        b.first->setText(QString(21, u'n'));
        b.second->setText(QString(10, u'n'));
        QWidget messageWindow;
        auto* messageButton = new QPushButton("OK", &messageWindow);
        DialogScript script;
        script.answer(MsgResult::Ok);
        script.onShow = [&](const DialogScript::Shown&) {
            // What a real message box does: it takes the focus from the box.
            messageWindow.show();
            messageWindow.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&messageWindow));
            messageButton->setFocus(Qt::MouseFocusReason);
            messageWindow.hide();
            b.window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&b.window));
        };
        b.leaveFirst();
        QCOMPARE(script.texts(), std::vector<QString>{kTooLong20});
        QVERIFY(b.first->hasFocus());
        QCOMPARE(script.unexpected(), 0);
    }

    void aWindowGoingAwayRunsNoCheck() {
        DialogScript script;
        QuietSeams quiet;
        {
            // Hidden with the focus in a box whose text is too long.
            Boxes b;
            attachLengthCheck(b.first, 20);
            b.first->setText(QString(21, u'n'));
            b.window.hide();
        }
        {
            // The box itself hidden while it has the focus: the focus moves on
            // and cannot be put back on a hidden box.
            Boxes b;
            attachLengthCheck(b.first, 20);
            b.first->setText(QString(21, u'n'));
            b.first->hide();
            QVERIFY(!b.first->hasFocus());
        }
        {
            // Destroyed with the focus in a number box left empty.
            auto b = std::make_unique<Boxes>();
            attachNumberCheck(b->second, "0.00", true);
            b->second->setText("5");
            b->leaveFirst();
            QVERIFY(b->second->hasFocus());
            b->second->clear();
            b.reset();
        }
        QCOMPARE(script.shown().size(), size_t(0));
        QCOMPARE(quiet.beeps(), 0);
    }

    void saveTimeRecheckCatchesATextThatSlippedPast() {
        Boxes b;
        attachLengthCheck(b.first, 20);
        b.first->setText(QString(20, u'n'));
        b.leaveFirst();
        QVERIFY(recheckLengths(&b.window));
        // Typed into while the box had no check run (another window had the
        // focus), then saved from a button.
        b.first->setText(QString(21, u'n'));
        DialogScript script;
        script.answer(MsgResult::Ok);
        QVERIFY(!recheckLengths(&b.window));
        QCOMPARE(script.texts(), std::vector<QString>{kTooLong20});
        QVERIFY(b.first->hasFocus());
    }

    void numberCheckFallsBackWithABeep() {
        Boxes b;
        attachNumberCheck(b.first, "0.00", /*money=*/true);
        attachSelectAll(b.first);
        QuietSeams quiet;
        DialogScript script;
        b.first->clear();
        b.leaveFirst();
        QCOMPARE(quiet.beeps(), 1);
        QCOMPARE(b.first->text(), QString("0.00"));
        QVERIFY(b.first->hasFocus());
        // The returning focus selects nothing.
        QVERIFY(!b.first->hasSelectedText());
        QVERIFY(state().SkipSelectAll);

        b.first->setText("12.5");
        b.leaveFirst();
        QCOMPARE(quiet.beeps(), 1);
        QCOMPARE(b.first->text(), QString("12.50"));
        QVERIFY(b.second->hasFocus());
        QVERIFY(!state().SkipSelectAll);
        QCOMPARE(script.shown().size(), size_t(0));
    }

    void selectAllHonoursSkipSelectAll() {
        Boxes b;
        auto* combo = new QComboBox(&b.window);
        combo->setEditable(true);
        combo->setEditText("Price A");
        combo->show();
        attachSelectAll(b.second);
        attachSelectAll(combo);
        b.second->setText("hello");

        state().SkipSelectAll = true;
        b.leaveFirst();
        QVERIFY(b.second->hasFocus());
        QVERIFY(!b.second->hasSelectedText());
        QVERIFY(state().SkipSelectAll); // entering a box does not clear it
        QTest::keyClick(b.second, Qt::Key_Tab);
        QVERIFY(combo->hasFocus());
        QVERIFY(!combo->lineEdit()->hasSelectedText());

        state().SkipSelectAll = false;
        b.first->setFocus();
        b.leaveFirst();
        QCOMPARE(b.second->selectedText(), QString("hello"));
        QCOMPARE(b.second->selectionStart(), 0);
        b.second->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(b.second, Qt::Key_Tab);
        QCOMPARE(combo->lineEdit()->selectedText(), QString("Price A"));
    }

    void aClickOrTapIntoABoxSelectsItAll() {
        Boxes b;
        auto* combo = new QComboBox(&b.window);
        combo->setEditable(true);
        combo->setEditText("Price A");
        setTwipsGeometry(combo, 150, 1350, 3000, 375);
        combo->show();
        attachSelectAll(b.second);
        attachSelectAll(combo);
        b.second->setText("hello");
        // The press that gives the focus would put the caret where it lands.
        QTest::mouseClick(b.second, Qt::LeftButton, {}, QPoint(8, b.second->height() / 2));
        QVERIFY(b.second->hasFocus());
        QCOMPARE(b.second->selectedText(), QString("hello"));
        QTest::mouseClick(combo->lineEdit(), Qt::LeftButton, {},
                          QPoint(8, combo->lineEdit()->height() / 2));
        QCOMPARE(combo->lineEdit()->selectedText(), QString("Price A"));
        // A second click in a box that has the focus places the caret.
        QTest::mouseClick(b.second, Qt::LeftButton, {}, QPoint(8, b.second->height() / 2));
        QTest::mouseClick(b.second, Qt::LeftButton, {}, QPoint(8, b.second->height() / 2));
        QVERIFY(!b.second->hasSelectedText());
        // While SkipSelectAll is set a click selects nothing either.
        b.first->setFocus();
        state().SkipSelectAll = true;
        QTest::mouseClick(b.second, Qt::LeftButton, {}, QPoint(8, b.second->height() / 2));
        QVERIFY(!b.second->hasSelectedText());
    }

private:
    using QuietSeams = bv::test::QuietSeams;

    // Two boxes on a shown, active window; the test leaves the first by Tab.
    struct Boxes {
        QWidget window;
        QLineEdit* first = new QLineEdit(&window);
        QLineEdit* second = new QLineEdit(&window);
        Boxes() {
            setTwipsGeometry(&window, 0, 0, 6000, 3000);
            setTwipsGeometry(first, 150, 150, 3000, 375);
            setTwipsGeometry(second, 150, 750, 3000, 375);
            window.show();
            window.activateWindow();
            if (!QTest::qWaitForWindowActive(&window))
                qWarning("test window did not become active");
            first->setFocus();
        }
        void leaveFirst() {
            first->setFocus();
            QTest::keyClick(first, Qt::Key_Tab);
        }
    };
};

BV_GUI_TEST_MAIN(ConventionsGuiTest)
#include "conventions_guitest.moc"
