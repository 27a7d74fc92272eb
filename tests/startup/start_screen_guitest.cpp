// The start screen driven as the operator drives it, on a fresh till folder:
// the start sound before OK, the Remote or Local question, the interlock
// warnings, the hand-over to the sales screen and the exit picture.
#include "checkout/till_balance_ui.h"
#include "core/flags.h"
#include "core/state.h"
#include "core/till_interlock.h"
#include "data/data_files.h"
#include "data/data_path.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/recordset.h"
#include "platform/sound.h"
#include "sales/sales_screen_ui.h"
#include "settings/settings_store.h"
#include "startup/maintenance_hub_ui.h"
#include "startup/start_screen_ui.h"
#include "support/gui_main_ui.h"
#include "support/window_till_ui.h"
#include "ui/forms_ui.h"
#include "ui/window_support_ui.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <optional>

using namespace bv;
using platform::DialogScript;
using platform::MsgIcon;
using platform::MsgResult;
using startup::Form3;
using ui::Forms;

namespace {

const QString kNetworkFailure =
    QStringLiteral("There is no valid network connection! Please check your network and reboot "
                   "Brevant - or request Local data sources.");
const QString kInterlockActive = QStringLiteral(
    "MultiUser Interlock active. This indicates either that others on your network are using "
    "Brevant, or the system was incorrectly shut down after/during the previous use. If the latter "
    "is likely, go to Networking Preferences and click the Defeat MultiUser icon before use.");
const QString kInterlockUnreadable =
    QStringLiteral("The MultiUser interlock record cannot be read. Other tills may be using "
                   "Brevant; check the network and the Networking Preferences before use.");

QString canonical(const QString& path) {
    return QFileInfo(path).canonicalFilePath();
}

} // namespace

class StartScreenTest : public QObject {
    Q_OBJECT
    test::WindowTill till;
    std::unique_ptr<QTemporaryDir> mount;
    QString oldMount;
    platform::SoundPlayFn oldPlayer;
    QString oldSoundFolder;
    Form3::ExitFn oldExit;
    QStringList sounds;
    std::optional<int> exitCode;
    // OK's visibility while the start sound played.
    std::optional<bool> okShownDuringStartSound;

    void exec(const QString& file, const QString& sql, const platform::Params& params = {}) {
        data::openLocalFile(file)->exec(sql, params);
    }
    QVariant scalar(const QString& file, const QString& sql) {
        return data::openLocalFile(file)->scalar(sql);
    }
    // A data server with the stock file on \\SERVER\DATA\SHOP, and this
    // till's record pointing at it.
    void mountServer() {
        QVERIFY(QDir(mount->path()).mkpath(QStringLiteral("SERVER/DATA/SHOP")));
        QVERIFY(QFile::copy(till.folder().file("Stock.mdb"),
                            mount->path() + QStringLiteral("/SERVER/DATA/SHOP/Stock.mdb")));
        exec(QStringLiteral("Prefs.mdb"),
             QStringLiteral("UPDATE Local SET CompName = ?, ShareName = ?, InventoryLocation = ?, "
                            "InventoryName = ?, GlobalLocation = ?"),
             {QStringLiteral("SERVER"), QStringLiteral("DATA"), QStringLiteral("SHOP"),
              QStringLiteral("Stock.mdb"), QStringLiteral("SHOP")});
    }
    // Loads and shows the start screen and lets its activation run.
    Form3& startUp() {
        Form3& f = Forms::show<Form3>();
        QCoreApplication::processEvents();
        return f;
    }
    // The start screen up to the Multi-User question.
    Form3& startToQuestion() {
        Form3& f = startUp();
        if (!f.Command1->isVisible()) qFatal("OK is not offered");
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        return f;
    }
    // After the start screen unloaded itself: the sales screen took over.
    void verifyHandedOver() {
        test::flushDeferredDeletes();
        QCoreApplication::processEvents();
        QVERIFY(!Forms::exists<Form3>());
        QVERIFY(Forms::exists<sales::Form1>());
        QVERIFY(Forms::get<sales::Form1>().designVisible());
        // The sales screen's set-up ran: it opens the till balance.
        QVERIFY(Forms::exists<checkout::Form18>());
    }

private slots:
    void init() {
        QString error;
        QVERIFY2(till.start(&error), qPrintable(error));
        mount = std::make_unique<QTemporaryDir>();
        oldMount = data::mountRoot();
        data::setMountRoot(mount->path());
        sounds.clear();
        exitCode.reset();
        okShownDuringStartSound.reset();
        oldPlayer = platform::setSoundPlayer([this](const QString& name, const QString&) {
            sounds << name;
            if (name == QLatin1String(platform::kSoundStart) && Forms::exists<Form3>())
                okShownDuringStartSound = Forms::get<Form3>().Command1->isVisible();
        });
        oldExit = Form3::setExitProgram([this](int code) { exitCode = code; });
        oldSoundFolder = platform::soundFolder();
    }
    void cleanup() {
        const int unexpected = till.finish();
        platform::setSoundPlayer(oldPlayer);
        platform::setSoundFolder(oldSoundFolder);
        Form3::setExitProgram(oldExit);
        data::setMountRoot(oldMount);
        mount.reset();
        QCOMPARE(unexpected, 0);
    }

    void okIsOfferedOnlyAfterTheStartSound() {
        exec(QStringLiteral("Constant.mdb"), QStringLiteral("UPDATE Table2 SET Group03 = NULL"));
        Form3& f = startUp();
        QCOMPARE(sounds, QStringList{QLatin1String(platform::kSoundStart)});
        QCOMPARE(okShownDuringStartSound, std::optional<bool>(false));
        QVERIFY(f.Command1->isVisible());
        QVERIFY(f.Image1->isVisible() && f.Image2->isVisible() && f.Image4->isVisible());
        // The window's focus, whether or not the window system has activated it yet.
        QCOMPARE(f.focusWidget(), f.Command1);
        QVERIFY(!f.Frame1->isVisible());
        // The null delay was repaired once before it was read.
        QCOMPARE(core::state().settings.PriceDisplayDelay, 200.0);
        QCOMPARE(
            scalar(QStringLiteral("Constant.mdb"), QStringLiteral("SELECT Group03 FROM Table2"))
                .toString(),
            QStringLiteral("200"));
        QCOMPARE(f.windowTitle(), QStringLiteral("Brevant POS"));
        QVERIFY(f.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(f.windowState() & Qt::WindowFullScreen);
        QCOMPARE(f.Image2->toolTip(), QStringLiteral("Minimize"));
        QVERIFY(till.dialogs().shown().empty());
    }

    void aDelayWithoutANumberReadsZeroAndIsLeftAsItIs() {
        exec(QStringLiteral("Constant.mdb"), QStringLiteral("UPDATE Table2 SET Group03 = ?"),
             {QStringLiteral("abc")});
        core::state().settings.PriceDisplayDelay = -1;
        startUp();
        QCOMPARE(core::state().settings.PriceDisplayDelay, 0.0);
        QCOMPARE(
            scalar(QStringLiteral("Constant.mdb"), QStringLiteral("SELECT Group03 FROM Table2"))
                .toString(),
            QStringLiteral("abc"));
        QVERIFY(till.dialogs().shown().empty());
    }

    void aMissingStartSoundIsPassedOver() {
        QTemporaryDir noSounds;
        platform::setSoundPlayer({});
        platform::setSoundFolder(noSounds.path());
        // A player that leaves a mark: a missing sound never starts it, so
        // the start screen never waits on it.
        const QString marker = noSounds.filePath(QStringLiteral("started"));
        platform::setSoundCommand(QStringLiteral("sh"),
                                  {QStringLiteral("-c"), "touch '" + marker + "'"});
        Form3& f = startUp();
        platform::setSoundCommand({}, {});
        QVERIFY(!QFile::exists(marker));
        QVERIFY(f.Command1->isVisible());
        QCOMPARE(f.focusWidget(), f.Command1);
        QVERIFY(till.dialogs().shown().empty());
    }

    void initialNetworkValuesRefuseRemoteEveryTimeAndLocalGoesOnLocally() {
        exec(QStringLiteral("Constant.mdb"),
             QStringLiteral("UPDATE Table2 SET Currency = ?, Group03 = ?"),
             {QStringLiteral("£"), QStringLiteral("350")});
        exec(QStringLiteral("Prefs.mdb"), QStringLiteral("UPDATE Global SET Group01 = ?"),
             {QStringLiteral("Drinks")});
        till.dialogs().answer(MsgResult::Ok).answer(MsgResult::Ok);
        Form3& f = startToQuestion();
        QVERIFY(core::state().NetworkFailed);
        QVERIFY(f.Frame1->isVisible() && f.Label14->isVisible());
        QCOMPARE(f.Frame1->title(), QStringLiteral("Multi-User"));

        QTest::mouseClick(f.Command5, Qt::LeftButton);
        QTest::mouseClick(f.Command5, Qt::LeftButton);
        QCOMPARE(till.dialogs().shown().size(), size_t(2));
        for (const auto& s : till.dialogs().shown()) {
            QCOMPARE(s.msg.text, kNetworkFailure);
            QCOMPARE(s.msg.title, QStringLiteral("Network Failure"));
            QCOMPARE(s.msg.icon, MsgIcon::Warning);
        }
        QVERIFY(Forms::exists<Form3>() && f.Frame1->isVisible());
        QCOMPARE(f.RemoteClicked, 0);
        QVERIFY(!Forms::exists<sales::Form1>());

        QTest::mouseClick(f.Command4, Qt::LeftButton);
        QCOMPARE(till.dialogs().shown().size(), size_t(2));
        QVERIFY(!settings::settings().flag(QStringLiteral("LocalNetwork")));
        QVERIFY(!core::state().session.RemoteData);
        QVERIFY(core::state().session.LoginPending);
        QCOMPARE(core::state().settings.CurrencySymbol, QStringLiteral("£"));
        QCOMPARE(core::state().settings.PriceDisplayDelay, 350.0);
        QCOMPARE(core::state().SelectedGroup, QStringLiteral("Drinks"));
        // Without a warning the hub stays loaded, hidden, on the local files.
        QVERIFY(Forms::exists<startup::Form14>());
        auto& hub = Forms::get<startup::Form14>();
        QVERIFY(!hub.designVisible());
        QVERIFY(hub.Data1 && hub.Data2);
        QCOMPARE(canonical(hub.Data1->path()), canonical(till.folder().file("Prefs.mdb")));
        QCOMPARE(canonical(hub.Data2->database().path()),
                 canonical(till.folder().file("Stock.mdb")));
        verifyHandedOver();
        QVERIFY(QDir(mount->path()).isEmpty());
    }

    void enterAnswersRemoteAfterAGoodTest() {
        mountServer();
        Form3& f = startToQuestion();
        QVERIFY(!core::state().NetworkFailed);
        QCOMPARE(canonical(f.Data2->path()),
                 canonical(mount->path() + QStringLiteral("/SERVER/DATA/SHOP/Stock.mdb")));
        QTest::keyClick(&f, Qt::Key_Return);
        QVERIFY(settings::settings().flag(QStringLiteral("LocalNetwork")));
        QVERIFY(core::state().session.RemoteData);
        // The choice waits in the store for the Networking page's next save.
        QCOMPARE(
            scalar(QStringLiteral("Prefs.mdb"), QStringLiteral("SELECT LocalNetwork FROM Local"))
                .toInt(),
            0);
        QVERIFY(till.dialogs().shown().empty());
        verifyHandedOver();
    }

    void enterWithTheTestFailedIsRemoteAndEscapeIsLocal() {
        till.dialogs().answer(MsgResult::Ok);
        Form3& f = startToQuestion();
        QTest::keyClick(&f, Qt::Key_Return);
        QCOMPARE(till.dialogs().texts(), std::vector<QString>{kNetworkFailure});
        QTest::keyClick(&f, Qt::Key_Escape);
        QCOMPARE(till.dialogs().shown().size(), size_t(1));
        QVERIFY(!core::state().session.RemoteData);
        verifyHandedOver();
    }

    void staleItemSlotWarnsAndTheStartGoesOn() {
        exec(QStringLiteral("Prefs.mdb"), QStringLiteral("UPDATE Global SET T1 = ?"),
             {QStringLiteral("Widget")});
        till.dialogs().answer(MsgResult::Ok);
        Form3& f = startToQuestion();
        QTest::mouseClick(f.Command4, Qt::LeftButton);
        QCOMPARE(till.dialogs().shown().size(), size_t(1));
        const auto& box = till.dialogs().shown().front().msg;
        QCOMPARE(box.text, kInterlockActive);
        QCOMPARE(box.title, QStringLiteral("Interlock Activated"));
        QCOMPARE(box.icon, MsgIcon::Information);
        QVERIFY(!Forms::exists<startup::Form14>());
        verifyHandedOver();
        QCOMPARE(
            scalar(QStringLiteral("Prefs.mdb"), QStringLiteral("SELECT T1 FROM Global")).toString(),
            QStringLiteral("Widget"));
    }

    void unreadableInterlockRecordIsNeverTakenForAFreeOne_data() {
        QTest::addColumn<bool>("remote");
        QTest::newRow("no Global row") << false;
        QTest::newRow("server's Prefs.mdb missing") << true;
    }
    void unreadableInterlockRecordIsNeverTakenForAFreeOne() {
        QFETCH(bool, remote);
        if (remote) {
            mountServer();
            exec(QStringLiteral("Prefs.mdb"), QStringLiteral("UPDATE Local SET GlobalNetwork = 1"));
        } else {
            exec(QStringLiteral("Prefs.mdb"), QStringLiteral("DELETE FROM Global"));
        }
        till.dialogs().answer(MsgResult::Ok).answer(MsgResult::Ok);
        Form3& f = startToQuestion();
        QTest::mouseClick(remote ? f.Command5 : f.Command4, Qt::LeftButton);
        // The same record holds the group titles: that they cannot be read
        // is said as well.
        QCOMPARE(till.dialogs().shown().size(), size_t(2));
        QCOMPARE(till.dialogs().texts().front(), kInterlockUnreadable);
        QCOMPARE(till.dialogs().shown().front().msg.title, QStringLiteral("Interlock Activated"));
        QCOMPARE(till.dialogs().shown().back().msg.title, QStringLiteral("Inventory Group Titles"));
        QVERIFY(!Forms::exists<startup::Form14>());
        verifyHandedOver();
        // Nothing was made on the server.
        QVERIFY(!QFile::exists(mount->path() + QStringLiteral("/SERVER/DATA/SHOP/Prefs.mdb")));
    }

    void missingSettingsRowStopsTheStart() {
        exec(QStringLiteral("Constant.mdb"), QStringLiteral("DELETE FROM Table2"));
        till.dialogs().answer(MsgResult::Ok);
        Form3& f = startUp();
        QCOMPARE(exitCode, std::optional<int>(1));
        QCOMPARE(till.dialogs().shown().size(), size_t(1));
        QVERIFY(till.dialogs().shown().front().msg.text.contains(QStringLiteral("Constant.mdb")));
        QCOMPARE(till.dialogs().shown().front().msg.icon, MsgIcon::Critical);
        QVERIFY(!f.Command1->isVisible());
        QVERIFY(sounds.isEmpty());
        QCOMPARE(
            scalar(QStringLiteral("Constant.mdb"), QStringLiteral("SELECT COUNT(*) FROM Table2"))
                .toInt(),
            0);
    }

    void exitPlaysTadaAndEndsAtOnce() {
        Form3& f = startUp();
        sounds.clear();
        QTest::mouseClick(f.Image4, Qt::LeftButton);
        QCOMPARE(sounds, QStringList{QLatin1String(platform::kSoundTada)});
        QCOMPARE(exitCode, std::optional<int>(0));
        QVERIFY(till.dialogs().shown().empty());
        QVERIFY(!Forms::exists<sales::Form1>());
    }

    void touchScreenLabelDriftsThenBouncesBetweenTopAndBottom() {
        Form3& f = startUp();
        const QPoint start = f.Label7->pos();
        const QPoint shadow = f.Label8->pos();
        QVERIFY(!f.Timer1->isActive());
        QTest::mouseClick(f.Label7, Qt::LeftButton);
        QVERIFY(f.Timer1->isActive());
        f.Timer1->stop(); // ticks are driven by hand below
        f.Timer1_Timer();
        QVERIFY(f.Label7->x() > start.x() && f.Label7->y() > start.y());
        bool sawUp = false;
        for (int i = 0; i < 3000; ++i) {
            f.Timer1_Timer();
            if (f.SplashLabelSpeedY < 0) sawUp = true;
        }
        QCOMPARE(f.SplashLabelSpeedX, 0.0);
        QVERIFY(sawUp);
        QVERIFY(qAbs(f.SplashLabelSpeedY) == 10.0);
        QVERIFY(f.Label7->geometry().right() >= f.width() - 1);
        QCOMPARE(f.Label8->pos(), shadow);
    }
};

BV_GUI_TEST_MAIN(StartScreenTest)
#include "start_screen_guitest.moc"
