// One Brevant till in a process of its own, for the tests that run several
// tills at once against shared files. It is the program itself (its start-up
// and its windows, from the start screen to the log-in window after each
// sale) with the test seams the window tests use in place of the operator:
// the boxes are answered by their titles, the receipt goes to a recording
// printer, the beep and the sounds are silent. The lock waits really sleep,
// for a tenth of each poll interval, so that the two tills really contend.
//
//     till_driver <working folder> <mount root>
//
// The mount root stands where the shares are mounted (normally /mnt); the
// program itself reads no command line. Commands, one per line on stdin,
// each answered with one line on stdout:
//
//     start                   the start screen's OK and Remote, the till
//                             balance's OK: "ready" at the log-in window
//     sale <k>x<q> ... <cash> log in, item button k with quantity q for each
//                             line, Done, the cash typed, OK, Enter on the
//                             transaction-complete window:
//                             "sold <serial> <gave up> <waits> <receipts>":
//                             the lock waits that gave up (each pressed
//                             again), the polls that found a lock held, and
//                             the receipts printed
//     quit                    the log-in window's quit: the process ends 0
//
// Anything that is not as a till shows it ends the driver with
// "error <what>" and exit status 2.
#include "checkout/charge_summary_ui.h"
#include "checkout/till_balance_ui.h"
#include "checkout/trans_complete_ui.h"
#include "data/data_path.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/recording_printer.h"
#include "platform/seams.h"
#include "platform/sound.h"
#include "sales/price_computer_ui.h"
#include "sales/sales_schedule_ui.h"
#include "sales/sales_screen_ui.h"
#include "startup/log_in_ui.h"
#include "startup/start_screen_ui.h"
#include "startup/start_up.h"
#include "ui/forms_ui.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

using namespace bv;
using platform::MsgResult;
using ui::Forms;

namespace {

struct DriverFailure {
    QString what;
};

[[noreturn]] void fail(const QString& what) {
    throw DriverFailure{what};
}

void reply(const QString& line) {
    std::cout << line.toStdString() << std::endl;
}

// The boxes a till shows on the way of a sale, answered as an operator
// would; any other box is a failure the test is told of.
class Operator : public platform::DialogBackend {
public:
    // Boxes of a lock wait that gave up: the step is pressed again.
    int gaveUp = 0;

    MsgResult msgBox(const platform::MsgBoxRequest& req) override {
        if (req.title == QLatin1String("Continue?")) return MsgResult::Yes;
        if (req.title == QLatin1String("Quit Brevant?")) return MsgResult::Yes;
        // The other till may be in the middle of its own sale when this one
        // starts: the warning is only that.
        if (req.title == QLatin1String("Interlock Activated")) return MsgResult::Ok;
        if (req.title == QLatin1String("Stock Database Busy") ||
            req.title == QLatin1String("Records Busy")) {
            ++gaveUp;
            return MsgResult::Ok;
        }
        unexpected_ = QStringLiteral("a box \"%1\": %2").arg(req.title, req.text);
        return platform::effectiveDefault(req);
    }
    platform::InputBoxResult inputBox(const platform::InputBoxRequest& req) override {
        unexpected_ = QStringLiteral("an input box \"%1\": %2").arg(req.title, req.prompt);
        return {};
    }
    // Fails the command when a box came up that no till of the test shows.
    void check() {
        if (!unexpected_.isEmpty()) fail(std::exchange(unexpected_, QString()));
    }

private:
    QString unexpected_;
};

Operator* g_operator = nullptr;
platform::RecordingPrinter* g_printer = nullptr;
int g_waits = 0;

// What follows a press runs: the activations queued by Forms::show, and the
// windows unloaded on the way.
void settle() {
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    g_operator->check();
}

template <class W> bool up() {
    return Forms::exists<W>() && Forms::get<W>().designVisible();
}

template <class W> W& expectUp(const char* what) {
    if (!up<W>()) fail(QStringLiteral("%1 is not on the screen").arg(QLatin1String(what)));
    return Forms::get<W>();
}

void press(QPushButton* button, const char* what) {
    if (!button->isVisible() || !button->isEnabled())
        fail(QStringLiteral("%1 cannot be pressed").arg(QLatin1String(what)));
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
}

void typeInto(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

// A lock that another till held for longer than the wait: the box said so,
// nothing was written, and the operator presses again. The lock wait's own
// bound is what keeps this from spinning; a press that fails for any other
// reason is not retried.
constexpr int kMaxPresses = 10;

void start() {
    auto& screen = Forms::show<startup::Form3>();
    settle();
    press(screen.Command1, "The start screen's OK");
    press(screen.Command5, "The start screen's Remote");
    auto& balance = expectUp<checkout::Form18>("The till balance");
    press(balance.Command2, "The till balance's OK");
    expectUp<startup::Form7>("The log-in window");
    reply(QStringLiteral("ready"));
}

void sale(const QStringList& words) {
    if (words.size() < 3) fail(QStringLiteral("a sale needs lines and the cash"));
    const int retriesBefore = g_operator->gaveUp;
    const int waitsBefore = g_waits;
    const size_t receiptsBefore = g_printer->sent.size();

    auto& login = expectUp<startup::Form7>("The log-in window");
    press(login.Command1, "The log-in window's OK");
    auto& screen = expectUp<sales::Form1>("The sales screen");

    static const QRegularExpression lineForm(QStringLiteral("^(\\d+)x(\\d+)$"));
    for (qsizetype i = 1; i + 1 < words.size(); ++i) {
        const auto m = lineForm.match(words[i]);
        if (!m.hasMatch())
            fail(QStringLiteral("a line is button x quantity, not %1").arg(words[i]));
        // After a line the schedule is in front; its Stock button goes back.
        if (up<sales::Form56>())
            press(Forms::get<sales::Form56>().Command1, "The schedule's Stock button");
        if (up<sales::Form56>() || !screen.designVisible() || !screen.isEnabled())
            fail(QStringLiteral("the sales screen is not in front for the next item"));
        press(screen.itemButton(m.captured(1).toInt()), "The item button");
        auto& pc = expectUp<sales::Form55>("The price computer");
        typeInto(pc.LineQuantity(), m.captured(2));
        for (int n = 0; up<sales::Form55>(); ++n) {
            if (n == kMaxPresses) fail(QStringLiteral("the line was never accepted"));
            QTest::keyClick(pc.LineQuantity(), Qt::Key_Return);
            settle();
        }
    }

    press(up<sales::Form56>() ? Forms::get<sales::Form56>().Command83 : screen.Command83, "Done");
    auto& cs = expectUp<checkout::Form17>("The charge summary");
    typeInto(cs.CashTendered(), words.back());
    for (int n = 0; !up<checkout::TransComplete>(); ++n) {
        if (n == kMaxPresses || !up<checkout::Form17>())
            fail(QStringLiteral("the sale was never committed"));
        press(cs.Command3, "The charge summary's OK");
    }
    auto& done = Forms::get<checkout::TransComplete>();
    static const QRegularExpression titleForm(QStringLiteral("^Serial No (\\d+) Completed$"));
    const auto serial = titleForm.match(done.windowTitle());
    if (!serial.hasMatch()) fail(QStringLiteral("the title \"%1\"").arg(done.windowTitle()));
    QTest::keyClick(&done, Qt::Key_Return);
    settle();
    expectUp<startup::Form7>("The log-in window after the sale");
    reply(QStringLiteral("sold %1 %2 %3 %4")
              .arg(serial.captured(1))
              .arg(g_operator->gaveUp - retriesBefore)
              .arg(g_waits - waitsBefore)
              .arg(g_printer->sent.size() - receiptsBefore));
}

void quit() {
    auto& login = expectUp<startup::Form7>("The log-in window");
    login.Image1_Click();
    settle();
}

// One command per turn of the event loop, so that what the windows leave
// for the loop (deferred deletes, timers) runs between them as it does
// between an operator's presses.
void nextCommand() {
    std::string text;
    if (!std::getline(std::cin, text)) {
        reply(QStringLiteral("error the commands ended without a quit"));
        QCoreApplication::exit(2);
        return;
    }
    const QStringList words = QString::fromStdString(text).split(u' ', Qt::SkipEmptyParts);
    try {
        if (words.isEmpty()) {
        } else if (words[0] == QLatin1String("start")) {
            start();
        } else if (words[0] == QLatin1String("sale")) {
            sale(words);
        } else if (words[0] == QLatin1String("quit")) {
            quit();
            return; // the program's end stops the event loop
        } else {
            fail(QStringLiteral("an unknown command %1").arg(words[0]));
        }
    } catch (const DriverFailure& f) {
        reply(QStringLiteral("error ") + QString(f.what).replace(u'\n', u' '));
        QCoreApplication::exit(2);
        return;
    } catch (const std::exception& e) {
        reply(QStringLiteral("error ") + QString::fromLocal8Bit(e.what()).replace(u'\n', u' '));
        QCoreApplication::exit(2);
        return;
    }
    QTimer::singleShot(0, nextCommand);
}

QtMessageHandler g_standardMessages = nullptr;

// The offscreen platform says this of every window brought to the front.
void quietMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text == QLatin1String("This plugin does not support raise()")) return;
    g_standardMessages(type, context, text);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: till_driver <working folder> <mount root>\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    g_standardMessages = qInstallMessageHandler(quietMessages);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brevant"));
    if (!QDir::setCurrent(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "no folder %s\n", argv[1]);
        return 2;
    }
    data::setMountRoot(QString::fromLocal8Bit(argv[2]));

    Operator op;
    g_operator = &op;
    platform::setDialogBackend(&op);
    auto printer = std::make_unique<platform::RecordingPrinter>(
        QStringList{QStringLiteral("Page"), QStringLiteral("Roll")});
    g_printer = printer.get();
    platform::ScopedPrinter scopedPrinter(std::move(printer));
    platform::setSoundPlayer([](const QString&, const QString&) {});
    platform::setBeep([] {});
    platform::setSleep([](int ms) {
        ++g_waits;
        std::this_thread::sleep_for(std::chrono::milliseconds(std::max(1, ms / 10)));
    });
    // A file the other till holds is waited for with room to spare.
    platform::Database::setDefaultBusyTimeout(120000);

    const QString problem = startup::startProblem();
    if (!problem.isEmpty()) {
        reply(QStringLiteral("error ") + problem);
        return 2;
    }
    QTimer::singleShot(0, nextCommand);
    return QApplication::exec();
}
