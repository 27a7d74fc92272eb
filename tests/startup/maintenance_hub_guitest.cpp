// The maintenance hub as the holder of the till's price level, its
// connection to the shared record and the till's side of the interlock.
#include "core/flags.h"
#include "core/state.h"
#include "core/till_interlock.h"
#include "data/data_files.h"
#include "data/data_path.h"
#include "data/interlock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/recordset.h"
#include "settings/settings_store.h"
#include "startup/log_in_ui.h"
#include "startup/maintenance_hub_ui.h"
#include "support/gui_main_ui.h"
#include "support/window_till_ui.h"
#include "ui/forms_ui.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace bv;
using platform::DialogScript;
using startup::Form14;
using ui::Forms;

class MaintenanceHubTest : public QObject {
    Q_OBJECT
    test::WindowTill till;
    std::shared_ptr<platform::Database> stock;

    void addItem(const QString& item, const QVariant& priceGroup) {
        stock->exec(QStringLiteral("INSERT INTO Table1 (Item, PriceGroup) VALUES (?, ?)"),
                    {item, priceGroup});
    }
    QStringList storedPriceGroups() {
        QStringList out;
        for (const auto& r :
             stock->query(QStringLiteral("SELECT PriceGroup FROM Table1 ORDER BY ID")))
            out << r[0].toString();
        return out;
    }
    void unloadHub() {
        Forms::unload<Form14>();
        test::flushDeferredDeletes();
    }
    QString storedT1() {
        return data::openLocalFile(QStringLiteral("Prefs.mdb"))
            ->scalar(QStringLiteral("SELECT T1 FROM Global"))
            .toString();
    }

private slots:
    void init() {
        QString error;
        QVERIFY2(till.start(&error), qPrintable(error));
        stock = data::openLocalFile(QStringLiteral("Stock.mdb"));
    }
    void cleanup() {
        const int unexpected = till.finish();
        stock.reset();
        QCOMPARE(unexpected, 0);
    }

    void priceLevelIsTheFirstRowsAndIsWrittenBackOnlyWhenChanged() {
        addItem(QStringLiteral("Pear"), QStringLiteral("Price C"));
        addItem(QStringLiteral("Apple"), QStringLiteral("Special"));
        {
            Form14& hub = Forms::get<Form14>();
            QVERIFY(!hub.designVisible());
            QCOMPARE(hub.windowTitle(), QStringLiteral("Maintenance"));
            QVERIFY(hub.Combo1->isEditable());
            QCOMPARE(hub.Combo1->count(), 4);
            QCOMPARE(hub.Combo1->currentText(), QStringLiteral("Price C"));
            QCOMPARE(core::state().CurrentPriceGroup, QStringLiteral("Price C"));
            // The first row is all the hub holds of the stock file.
            QCOMPARE(hub.Data2->recordCount(), 1);
            // A change written by another window meanwhile is not overwritten
            // by an unchanged box.
            stock->exec(QStringLiteral("UPDATE Table1 SET PriceGroup = ? WHERE Item = ?"),
                        {QStringLiteral("Price B"), QStringLiteral("Pear")});
            unloadHub();
        }
        QCOMPARE(storedPriceGroups(),
                 (QStringList{QStringLiteral("Price B"), QStringLiteral("Special")}));

        Form14& hub = Forms::get<Form14>();
        QCOMPARE(hub.Combo1->currentText(), QStringLiteral("Price B"));
        hub.Combo1->lineEdit()->clear();
        QTest::keyClicks(hub.Combo1->lineEdit(), QStringLiteral("Trade"));
        QCOMPARE(core::state().CurrentPriceGroup, QStringLiteral("Trade"));
        unloadHub();
        QCOMPARE(storedPriceGroups(),
                 (QStringList{QStringLiteral("Trade"), QStringLiteral("Special")}));
    }

    void emptyStockTableShowsPriceAAndWritesNothing() {
        Form14& hub = Forms::get<Form14>();
        QCOMPARE(hub.Combo1->currentText(), QStringLiteral("Price A"));
        QCOMPARE(core::state().CurrentPriceGroup, QStringLiteral("Price A"));
        hub.Combo1->setCurrentText(QStringLiteral("Special"));
        unloadHub();
        QCOMPARE(stock->scalar(QStringLiteral("SELECT COUNT(*) FROM Table1")).toInt(), 0);
        QCOMPARE(core::state().CurrentPriceGroup, QStringLiteral("Special"));
    }

    void closeWithAnEmptyLevelSellsAtPriceAAndReturnsToLogIn() {
        addItem(QStringLiteral("Pear"), QStringLiteral("Price C"));
        Form14& hub = Forms::show<Form14>();
        hub.Combo1->setCurrentText(QString());
        QTest::mouseClick(hub.Command1, Qt::LeftButton);
        test::flushDeferredDeletes();
        QVERIFY(!Forms::exists<Form14>());
        QVERIFY(Forms::get<startup::Form7>().designVisible());
        QCOMPARE(core::state().CurrentPriceGroup, QStringLiteral("Price A"));
        QCOMPARE(storedPriceGroups(), QStringList{QStringLiteral("Price A")});
    }

    void theTillsClaimOutlivesTheHub() {
        QCOMPARE(Forms::get<Form14>().interlock().ClaimItemSlot(QStringLiteral("Pear")),
                 data::SlotClaim::Slot1);
        QCOMPARE(storedT1(), QStringLiteral("Pear"));
        unloadHub();
        // A newly loaded hub still knows this till's claim and frees it.
        Forms::get<Form14>().interlock().FreeItemSlot(QStringLiteral("Pear"));
        QCOMPARE(storedT1(), QStringLiteral("0"));
    }

    void sharedRecordFollowsTheRunsNetworkAnswer() {
        QTemporaryDir mount;
        const QString oldMount = data::mountRoot();
        data::setMountRoot(mount.path());
        QVERIFY(QDir(mount.path()).mkpath(QStringLiteral("SERVER/DATA/SHOP")));
        const QString server = mount.path() + QStringLiteral("/SERVER/DATA/SHOP/Prefs.mdb");
        QVERIFY(QFile::copy(till.folder().file("Prefs.mdb"), server));
        data::openLocalFile(QStringLiteral("Prefs.mdb"))
            ->exec(QStringLiteral("UPDATE Local SET CompName = ?, ShareName = ?, "
                                  "GlobalLocation = ?, GlobalNetwork = 1"),
                   {QStringLiteral("SERVER"), QStringLiteral("DATA"), QStringLiteral("SHOP")});
        // The start screen's answer is held in the store, not yet written.
        settings::settings().setFlag(QStringLiteral("LocalNetwork"), true);

        Form14& hub = Forms::get<Form14>();
        QVERIFY2(hub.Data1, qPrintable(hub.Data1Error));
        QCOMPARE(QFileInfo(hub.Data1->path()).canonicalFilePath(),
                 QFileInfo(server).canonicalFilePath());
        // The stock file's own switch is unticked: it stays local.
        QVERIFY(hub.Data2);
        QCOMPARE(QFileInfo(hub.Data2->database().path()).canonicalFilePath(),
                 QFileInfo(till.folder().file("Stock.mdb")).canonicalFilePath());
        unloadHub();
        platform::Database::closeAll();
        data::setMountRoot(oldMount);
    }
};

BV_GUI_TEST_MAIN(MaintenanceHubTest)
#include "maintenance_hub_guitest.moc"
