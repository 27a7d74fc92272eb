#include "core/state.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "settings/settings_store.h"
#include "support/till_folder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <stdexcept>

using bv::core::state;
using bv::platform::Database;
using bv::platform::DbError;
using bv::platform::DialogScript;
using bv::platform::MsgIcon;
using bv::settings::PageOutcome;
using namespace bv::settings;

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok()) << folder.error().toStdString();
        bv::core::resetState();
        resetSettings();
    }
    void TearDown() override {
        resetSettings();
        EXPECT_EQ(dialogs.unexpected(), 0);
    }

    // A connection of its own, as another window or a test's look at the file.
    std::shared_ptr<Database> constant() {
        return Database::openPrivate(folder.file("Constant.mdb"));
    }
    QVariant stored(const QString& field) {
        return constant()->scalar(
            QStringLiteral("SELECT %1 FROM Table2").arg(bv::platform::quoteIdentifier(field)));
    }
    void store(const QString& field, const QVariant& value) {
        constant()->exec(
            QStringLiteral("UPDATE Table2 SET %1 = ?").arg(bv::platform::quoteIdentifier(field)),
            {value});
    }

    bv::test::TillFolder folder;
    bv::test::QuietSeams seams;
    DialogScript dialogs;
};

TEST_F(SettingsStoreTest, RestoresSelectTheRadioOfTheStoredFlags) {
    struct Case {
        const char* name;
        std::vector<const char*> ticked;
        int security, onEntry; // restoreSecurity, restoreSecurityOnEntry
        int rounding;
    };
    const Case cases[] = {
        {"nothing ticked", {}, 0, -1, 0},
        {"Sec4 wins over Sec5", {"Sec4", "Sec5"}, 2, 2, 0},
        {"Sec5 alone", {"Sec5"}, 1, 1, 0},
        {"Sec6 alone", {"Sec6"}, 0, 0, 0},
        {"Round4 nearest survives", {"Round4"}, 0, -1, 3},
        {"Round1 before Round4", {"Round1", "Round4"}, 0, -1, 1},
        {"Round2 down", {"Round2"}, 0, -1, 2},
        {"Round3 no rounding", {"Round3"}, 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetSettings();
        for (const char* f : {"Sec4", "Sec5", "Sec6", "Round1", "Round2", "Round3", "Round4"})
            store(f, 0);
        for (const char* f : c.ticked)
            store(f, 1);

        state().session.SecurityMode = 7;
        EXPECT_EQ(settings().restoreSecurityOnEntry(), c.onEntry);
        if (c.onEntry < 0) {
            // The preference entry selects nothing: no flag changes, no mode.
            EXPECT_EQ(state().session.SecurityMode, 7);
            EXPECT_FALSE(settings().page(Page::General).hasChanges());
        }
        EXPECT_EQ(settings().restoreSecurity(), c.security);
        EXPECT_EQ(state().session.SecurityMode, c.security);
        EXPECT_EQ(settings().flag("Sec4"), c.security == 2);
        EXPECT_EQ(settings().flag("Sec5"), c.security == 1);
        EXPECT_EQ(settings().flag("Sec6"), c.security == 0);

        state().settings.RoundingMode = 7;
        EXPECT_EQ(settings().restoreRounding(), c.rounding);
        EXPECT_EQ(state().settings.RoundingMode, c.rounding);
        EXPECT_EQ(settings().flag("Round1"), c.rounding == 1);
        EXPECT_EQ(settings().flag("Round2"), c.rounding == 2);
        EXPECT_EQ(settings().flag("Round3"), c.rounding == 0);
        EXPECT_EQ(settings().flag("Round4"), c.rounding == 3);
    }
}

TEST_F(SettingsStoreTest, FreeAccessChosenForNoFlagReachesTheRecordAtTheNextOk) {
    // A record with no security ticked (a fresh record has free access).
    store("Sec6", 0);
    EXPECT_EQ(settings().restoreSecurity(), 0);
    // A restore is a change held by the page, not a write.
    EXPECT_EQ(stored("Sec6").toInt(), 0);
    ASSERT_TRUE(settings().ok(Page::Networking));
    EXPECT_EQ(stored("Sec6").toInt(), 1);
    EXPECT_EQ(stored("Sec4").toInt(), 0);
    EXPECT_FALSE(settings().exists(Page::General));
}

TEST_F(SettingsStoreTest, StoredNearestSurvivesThePosPageAndItsOk) {
    store("Round4", 1);
    EXPECT_EQ(settings().restoreRounding(), 3);
    ASSERT_TRUE(settings().ok(Page::Pos));
    EXPECT_EQ(stored("Round4").toInt(), 1);
    EXPECT_EQ(stored("Round3").toInt(), 0);
    EXPECT_EQ(settings().restoreRounding(), 3);
}

TEST_F(SettingsStoreTest, RoundingUnitChosenOnPosSurvivesATabAndAnOkElsewhere) {
    EXPECT_EQ(settings().roundingUnit(), 0.0); // none chosen
    settings().setText("RoundDoll", "0.05");
    ASSERT_TRUE(settings().leaveByTab(Page::Pos, Page::General));
    ASSERT_TRUE(settings().ok(Page::General));
    EXPECT_FALSE(settings().exists(Page::Pos));
    EXPECT_DOUBLE_EQ(settings().roundingUnit(), 0.05);
    EXPECT_EQ(stored("RoundDoll").toString(), "0.05");
}

TEST_F(SettingsStoreTest, PosPageRefusesToBeLeftWithANumberMissingAndNamesItsBox) {
    const QString refusal = "There is some problem with your values eg: Alpha and blanks are not "
                            "permitted. Please remedy and retry.\n\nThe box \"%1\" does not "
                            "hold a number.";
    const struct {
        const char* field;
        const char* text;
        const char* box;
    } cases[] = {{"DCDoll1", "", "Auto-Discounts $ 1"}, {"DCPerc5", "5%", "Auto-Discounts % 5"},
                 {"FloorLimit", "", "Floor Limit"},     {"Fee", "abc", "Default Fee"},
                 {"CommPort", "1x", "EFTPOS Port"},     {"DCommPort", " ", "Cash Drawer Port"}};
    settings().setText("Cheque", "Check");
    for (const auto& c : cases) {
        const QString before = settings().text(c.field);
        settings().setText(c.field, c.text);
        for (const PageOutcome& r :
             {settings().leaveByTab(Page::Pos, Page::General), settings().ok(Page::Pos)}) {
            EXPECT_FALSE(r) << c.field;
            EXPECT_TRUE(r.beep);
            EXPECT_EQ(r.field, c.field);
            ASSERT_TRUE(r.message);
            EXPECT_EQ(r.message->text, refusal.arg(c.box));
            EXPECT_EQ(r.message->title, "Data Input Error");
            EXPECT_EQ(r.message->icon, MsgIcon::Warning);
        }
        settings().setText(c.field, before);
    }
    EXPECT_EQ(stored("Cheque").toString(), "Cheque");
    EXPECT_TRUE(settings().exists(Page::Pos));
    // The fresh record's own numbers pass.
    EXPECT_TRUE(settings().leaveByTab(Page::Pos, Page::General));
    EXPECT_EQ(stored("Cheque").toString(), "Check");
}

TEST_F(SettingsStoreTest, AnOlderRecordsEmptyDiscountsAndFloorLimitLetThePosPageGo) {
    for (int i = 1; i <= 5; ++i) {
        store(QStringLiteral("DCDoll%1").arg(i), "");
        store(QStringLiteral("DCPerc%1").arg(i), "");
    }
    store("FloorLimit", "");
    EXPECT_TRUE(settings().leaveByTab(Page::Pos, Page::General));
    EXPECT_TRUE(settings().ok(Page::General));
    EXPECT_EQ(stored("FloorLimit").toString(), "");
    EXPECT_EQ(stored("DCPerc5").toString(), "");
}

TEST_F(SettingsStoreTest, APosPageWriteThatFailsIsADataInputError) {
    bv::test::BusyTimeout quick(50);
    settings().setText("Cheque", "Check");
    // Another program holds the settings file while the page is saved.
    auto holder = constant();
    holder->exec("BEGIN EXCLUSIVE");
    const PageOutcome r = settings().leaveByTab(Page::Pos, Page::General);
    holder->exec("ROLLBACK");
    EXPECT_FALSE(r);
    EXPECT_TRUE(r.beep);
    ASSERT_TRUE(r.message);
    EXPECT_EQ(r.message->title, "Data Input Error");
    EXPECT_TRUE(r.message->text.startsWith("There is some problem with your values"));
    EXPECT_TRUE(r.message->text.contains("Constant.mdb")) << r.message->text.toStdString();
    EXPECT_TRUE(settings().page(Page::Pos).isChanged("Cheque"));
}

TEST_F(SettingsStoreTest, AnOkWhoseWriteFailsKeepsEveryPagesChangesForTheNextOk) {
    bv::test::BusyTimeout quick(50);
    int returned = 0;
    settings().hooks().enableHub = [&] { ++returned; };
    settings().setText("CompName", "SERVER"); // the Networking page, in Prefs.mdb
    settings().setText("Group01", "14");      // the General page, in Constant.mdb
    settings().page(Page::Pos);               // read before the file is held
    auto holder = constant();
    holder->exec("BEGIN EXCLUSIVE");
    const PageOutcome r = settings().ok(Page::Networking);
    holder->exec("ROLLBACK");
    EXPECT_FALSE(r);
    ASSERT_TRUE(r.message);
    EXPECT_TRUE(r.message->text.contains("Constant.mdb")) << r.message->text.toStdString();
    EXPECT_EQ(returned, 0) << "the OK went on after a failed write";
    ASSERT_TRUE(settings().exists(Page::General));
    EXPECT_TRUE(settings().page(Page::General).isChanged("Group01"));

    ASSERT_TRUE(settings().ok(Page::Networking));
    EXPECT_EQ(returned, 1);
    EXPECT_EQ(stored("Group01").toString(), "14");
    EXPECT_FALSE(settings().exists(Page::General));
}

TEST_F(SettingsStoreTest, AnOverlongValueStoredByAnotherToolNeitherSpreadsNorBlocks) {
    // A Table2 without the length constraints, as another tool may make it,
    // already holding a currency longer than its three characters.
    Database::closeAll();
    {
        auto db = constant();
        db->execScript("CREATE TABLE Loose AS SELECT * FROM Table2; DROP TABLE Table2; "
                       "ALTER TABLE Loose RENAME TO Table2;");
        db->exec("UPDATE Table2 SET Currency = 'ABCDE'");
    }
    EXPECT_EQ(settings().text("Currency"), "ABCDE");
    settings().setText("Cheque", "Check"); // another field of the page saves
    ASSERT_TRUE(settings().leaveByTab(Page::Pos, Page::General));
    EXPECT_EQ(stored("Cheque").toString(), "Check");

    settings().setText("Currency", "WXYZ");
    const SaveResult refused = settings().page(Page::Pos).write();
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.limit, 3);
    EXPECT_EQ(stored("Currency").toString(), "ABCDE") << "an over-long value was stored";
    settings().setText("Currency", "EU");
    EXPECT_TRUE(settings().page(Page::Pos).write());
    EXPECT_EQ(stored("Currency").toString(), "EU");
}

TEST_F(SettingsStoreTest, PrintTaxUntickedOnPrinting2StoresItemsInclTaxUnticked) {
    store("ItemsInclTax", 1);
    EXPECT_TRUE(settings().flag("PrintTax"));
    EXPECT_FALSE(settings().exists(Page::Printing1));
    settings().setFlag("PrintTax", false);
    EXPECT_FALSE(settings().flag("ItemsInclTax"));
    ASSERT_TRUE(settings().ok(Page::Printing2));
    EXPECT_EQ(stored("PrintTax").toInt(), 0);
    EXPECT_EQ(stored("ItemsInclTax").toInt(), 0);

    // Ticking it again leaves the box as it is.
    settings().setFlag("ItemsInclTax", false);
    settings().setFlag("PrintTax", true);
    EXPECT_FALSE(settings().flag("ItemsInclTax"));
}

TEST_F(SettingsStoreTest, PrintTaxStoredUntickedUnticksItemsInclTaxWhenThePagesLoad) {
    store("PrintTax", 0);
    store("ItemsInclTax", 1);
    EXPECT_FALSE(settings().flag("ItemsInclTax")); // Printing 1 first
    resetSettings();
    settings().page(Page::Printing2); // Printing 2 first
    EXPECT_FALSE(settings().flag("ItemsInclTax"));
}

TEST_F(SettingsStoreTest, WritesOnlyTheFieldsThatChanged) {
    settings().setText("Group01", "14");
    settings().page(Page::Pos);
    // Another window changes two fields the pages hold but did not change.
    store("YN3", 1);
    store("Cheque", "Check");
    // Setting a field to the value it holds is no change.
    settings().setFlag("YN3", false);
    EXPECT_EQ(settings().page(Page::General).changedFields(), QStringList{"Group01"});

    ASSERT_TRUE(settings().ok(Page::Pos));
    EXPECT_EQ(stored("Group01").toString(), "14"); // General written at the destroy
    EXPECT_EQ(stored("YN3").toInt(), 1);
    EXPECT_EQ(stored("Cheque").toString(), "Check");
}

TEST_F(SettingsStoreTest, TemporaryChangesReachTheRecordWhenThePagesAreDestroyed) {
    settings().setFlag("DefPrint", true);
    settings().setFlag("StockCon1", true);
    EXPECT_EQ(stored("DefPrint").toInt(), 0);
    ASSERT_TRUE(settings().ok(Page::Networking));
    EXPECT_EQ(stored("DefPrint").toInt(), 1);
    EXPECT_EQ(stored("StockCon1").toInt(), 1);
}

TEST_F(SettingsStoreTest, OverlongCurrencyIsRefusedAtSaveAndNeverStored) {
    settings().setText("Cheque", "Check");
    settings().setText("Currency", "EURO");
    const SaveResult r = settings().page(Page::Pos).write();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.field, "Currency");
    EXPECT_EQ(r.limit, 3);
    EXPECT_EQ(r.message, "Your text length is too long. The maximum length for this field is 3 "
                         "characters. Please edit your entry.");
    EXPECT_EQ(r.title, "Too Many Characters");
    // Nothing of the page was written, not even its good fields.
    EXPECT_EQ(stored("Cheque").toString(), "Cheque");

    const PageOutcome ok = settings().ok(Page::Pos);
    EXPECT_FALSE(ok);
    ASSERT_TRUE(ok.message);
    EXPECT_EQ(ok.message->text, r.message);
    EXPECT_EQ(ok.message->title, "Too Many Characters");
    EXPECT_TRUE(settings().exists(Page::Pos));
    EXPECT_EQ(stored("Currency").toString(), "$");

    settings().setText("Currency", "Fr");
    EXPECT_TRUE(settings().ok(Page::Pos));
    EXPECT_EQ(stored("Currency").toString(), "Fr");
    EXPECT_EQ(state().settings.CurrencySymbol, "Fr");
}

TEST_F(SettingsStoreTest, OkTakesTheSnapshotsAndReturnsToItsCaller) {
    int reopened = 0, hubs = 0, unloaded = 0;
    settings().hooks().reopenLogin = [&] { ++reopened; };
    settings().hooks().enableHub = [&] { ++hubs; };
    settings().hooks().unloadPageWindows = [&](Page last) {
        EXPECT_EQ(last, Page::General);
        ++unloaded;
    };
    state().FontsApplied = true;
    state().PrefsFromLogin = true;
    state().settings.TaxName = "VAT";
    settings().setText("Group05", "GST");
    ASSERT_TRUE(settings().ok(Page::General));
    // Only the Printing 2 page's own OK takes the tax name.
    EXPECT_EQ(state().settings.TaxName, "VAT");
    EXPECT_FALSE(state().FontsApplied);
    EXPECT_FALSE(state().PrefsFromLogin);
    EXPECT_EQ(state().settings.CurrencySymbol, "$");
    EXPECT_EQ(reopened, 1);
    EXPECT_EQ(hubs, 0);
    EXPECT_EQ(unloaded, 1);
    EXPECT_EQ(stored("Group05").toString(), "GST"); // written at the destroy

    state().settings.AssistMessages = true;
    settings().hooks().unloadPageWindows = {};
    settings().setText("Group05", "HST");
    dialogs.answer(bv::platform::MsgResult::Ok);
    ASSERT_TRUE(settings().ok(Page::Printing2));
    EXPECT_EQ(state().settings.TaxName, "HST");
    EXPECT_EQ(hubs, 1);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].msg.title, "Updating Of Settings");
    EXPECT_EQ(dialogs.shown()[0].msg.icon, MsgIcon::Information);
    EXPECT_EQ(dialogs.shown()[0].msg.text,
              "Please note that some changes (eg: Network paths) made to Preferences may not "
              "update until Brevant is closed and restarted.");
}

// The rules the pages' number boxes follow when left, and at a tab or OK
// for a value changed there.
TEST(PageNumberRules, EachBoxAcceptsWhatItsReadersCanUse) {
    const struct {
        const char* field;
        const char* text;
        bool ok;
        const char* shown; // the fallback when refused
    } cases[] = {
        // Font sizes: any number of 1 or more.
        {"Group01", "11", true, "11"},
        {"Group01", "10.5", true, "10.5"},
        {"Group01", "1", true, "1"},
        {"Group02", "0.5", false, "8"},
        {"Group02", "0", false, "8"},
        {"Group01", "-2", false, "8"},
        {"Group01", "abc", false, "8"},
        {"Group01", "", false, "8"},
        // Printer indexes: 0, 1, 2, ... as far as a 16-bit integer goes.
        {"A4Index", "0", true, "0"},
        {"RollIndex", "2", true, "2"},
        {"T1", "1.0", true, "1.0"},
        {"A4Index", "1.5", false, "0"},
        // -1 is the system's default printer; below it there is none.
        {"A4Index", "-1", true, "-1"},
        {"RollIndex", "-2", false, "0"},
        {"RollIndex", "abc", false, "0"},
        {"T1", "", false, "0"},
        {"A4Index", "32767", true, "32767"},
        {"A4Index", "32768", false, "0"},
        // The drawer's pulses: 1, 2, 3, ...
        {"Group10", "3", true, "3"},
        {"Group10", "0", false, "1"},
        {"Group10", "-2", false, "1"},
        {"Group10", "1.5", false, "1"},
        {"Group10", "", false, "1"},
        // Plain number boxes keep their own fallbacks and take negatives.
        {"ProfitDef", "-5", true, "-5"},
        {"ProfitDef", "12.5", true, "12.5"},
        {"ProfitDef", "12,5", false, "0.00"},
        {"CommPort", "x", false, "1"},
        {"DCommPort", "", false, "2"},
        {"CustTwips", "", false, "2500"},
        {"SPrintSize", "", false, "0"},
        {"T4", "", false, "1"},
        // Not a number box: anything goes.
        {"CoyName", "abc", true, "abc"},
    };
    for (const auto& c : cases) {
        const auto r = checkPageNumber(c.field, c.text);
        EXPECT_EQ(r.ok, c.ok) << c.field << " \"" << c.text << "\"";
        EXPECT_EQ(r.text, QString::fromLatin1(c.shown)) << c.field << " \"" << c.text << "\"";
    }
}

// The pages check each text against its field's own size, at the box and
// again at every tab and OK.
TEST(PageLengthLimits, AreTheFieldsOwnSizes) {
    const struct {
        const char* field;
        int limit;
    } cases[] = {{"Currency", 3}, {"Cheque", 10},      {"CommSet", 16},     {"DCommSet", 16},
                 {"DOpening", 5}, {"PrintTitle1", 30}, {"PrintTitle4", 30}, {"Footer3", 60},
                 {"CoyName", 30}, {"CityState", 30},   {"IRDNo", 30},       {"PhoneNo", 20},
                 {"FaxNo", 20},   {"Group05", 0},      {"CompName", 0},     {"N1", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(lengthLimit(c.field), c.limit) << c.field;
}

TEST(PathParts, OnlyPartsTheDataPathRuleOpensAreAccepted) {
    const QChar nul(0);
    const struct {
        const char* field;
        QString text;
        bool ok;
    } cases[] = {
        {"CompName", "SERVER", true},
        {"CompName", "MY SERVER", true},
        {"CompName", "", false},
        {"CompName", "  ", false},
        {"CompName", "\\\\SERVER", false},
        {"CompName", "SERVER/DATA", false},
        {"ShareName", "..", false},
        {"ShareName", " . ", false},
        {"ShareName", QStringLiteral("DA") + nul + "TA", false},
        {"InventoryLocation", "\\Shop\\", true},
        {"InventoryLocation", "Shop\\Stock", true},
        {"InventoryLocation", "", true}, // the share's own folder
        {"CustomerLocation", "\\Shop\\..\\Other\\", false},
        {"SalesRecordsLocation", "..", false},
        {"GlobalLocation", "\\.\\", false},
        {"GlobalLocation", "Shop/Data", false},
        {"InventoryName", "Stock.mdb", true},
        {"InventoryName", "", false},
        {"CustomerName", "..\\Customer.mdb", false},
        {"CustomerName", "x/Customer.mdb", false},
        // Shown and stored only: no path is built from them.
        {"InventoryTable", "..", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pathPartProblem(c.field, c.text).isEmpty(), c.ok)
            << c.field << " \"" << c.text.toStdString() << "\"";
    EXPECT_EQ(pathPartCaption("CustomerName"), "Customers and Suppliers Database Name");
}

TEST_F(SettingsStoreTest, APathPartTheRuleWouldRefuseIsStoredNowhere) {
    auto prefs = [&] { return Database::openPrivate(folder.file("Prefs.mdb")); };
    // The fresh record's own computer name is not judged again.
    settings().setFlag("InventoryNetwork", true);
    settings().setText("Group01", "14");
    settings().setText("InventoryLocation", "\\Shop\\..\\Other\\");
    const PageOutcome tab = settings().leaveByTab(Page::Networking, Page::General);
    EXPECT_FALSE(tab);
    ASSERT_TRUE(tab.message);
    EXPECT_EQ(tab.message->title, "Data Path Error");
    EXPECT_EQ(tab.message->text,
              "The Inventory Location \"\\Shop\\..\\Other\\\" cannot be used in a data path: a "
              "folder in it cannot be \".\" or \"..\". Please correct it; nothing has been "
              "saved.");
    EXPECT_EQ(tab.field, "InventoryLocation");

    // An OK on another page writes nothing of any page either.
    int returned = 0;
    settings().hooks().enableHub = [&] { ++returned; };
    EXPECT_FALSE(settings().ok(Page::General));
    EXPECT_EQ(returned, 0);
    EXPECT_EQ(stored("Group01").toString(), "10");
    const auto local = prefs()->query("SELECT InventoryLocation, InventoryNetwork FROM Local");
    EXPECT_EQ(local.front()[0].toString(), "\\Brevant\\");
    EXPECT_EQ(local.front()[1].toInt(), 0);
    EXPECT_EQ(settings().localPaths().CompName, "\\\\Default");

    settings().setText("InventoryLocation", "\\Other\\");
    ASSERT_TRUE(settings().ok(Page::General));
    EXPECT_EQ(stored("Group01").toString(), "14");
    EXPECT_EQ(prefs()->scalar("SELECT InventoryLocation FROM Local").toString(), "\\Other\\");
}

TEST_F(SettingsStoreTest, NamesAreThoseOfTheThreeRecords) {
    EXPECT_EQ(SettingsStore::pageOf("Currency"), Page::Pos);
    EXPECT_EQ(SettingsStore::pageOf("T1"), Page::Printing2); // label printer index
    EXPECT_EQ(SettingsStore::pageOf("T2"), Page::Printing1); // roll font
    EXPECT_EQ(SettingsStore::pageOf("YN1"), Page::Pos);
    EXPECT_EQ(SettingsStore::pageOf("SSales1"), Page::Printing1);
    EXPECT_EQ(SettingsStore::pageOf("CompName"), Page::Networking);
    EXPECT_EQ(SettingsStore::recordOf(Page::Printing1, "PrintMult"), Record::PrintSettings);
    // The GlobalRecord's fields and those other windows keep are not here.
    for (const char* name : {"N1", "Group20", "Group03", "AutoBarCode", "Nonsense"}) {
        EXPECT_FALSE(SettingsStore::holds(name)) << name;
        EXPECT_THROW(settings().text(name), std::invalid_argument) << name;
    }
    // A page changes only what it binds: the General page's tax header copy
    // is read-only there.
    EXPECT_EQ(settings().page(Page::General).text("Group05"), "Tax");
    EXPECT_THROW(settings().page(Page::General).set("Group05", "GST"), std::invalid_argument);

    EXPECT_EQ(settings().text("T2"), "Arial");
    EXPECT_EQ(settings().number("Group01"), 10);
    EXPECT_TRUE(settings().flag("EFTPOS"));
    EXPECT_EQ(settings().localPaths().InventoryName, "Stock.mdb");
}

TEST_F(SettingsStoreTest, DrawerAsciiIsReadAsLastStoredNotAsEdited) {
    store("DrawerASCII", "Chr");
    settings().setText("DrawerASCII", "Hex");
    EXPECT_EQ(settings().storedText("DrawerASCII"), "Chr");
    ASSERT_TRUE(settings().leaveByTab(Page::Pos, Page::General));
    EXPECT_EQ(settings().storedText("DrawerASCII"), "Hex");
}

TEST_F(SettingsStoreTest, MissingSettingsFileOrRowIsAClearErrorAndNothingIsMade) {
    Database::closeAll();
    ASSERT_TRUE(QFile::remove(folder.file("Constant.mdb")));
    try {
        settings().page(Page::General);
        FAIL() << "no error for a missing Constant.mdb";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("Constant.mdb")) << e.message().toStdString();
    }
    EXPECT_FALSE(settings().exists(Page::General));
    EXPECT_FALSE(QFile::exists(folder.file("Constant.mdb")));
    // The other file's page still works.
    EXPECT_EQ(settings().text("CustomerName"), "Customer.mdb");
}

TEST_F(SettingsStoreTest, MissingSettingsRowIsAClearError) {
    constant()->exec("DELETE FROM Table2");
    try {
        settings().text("Currency");
        FAIL() << "no error for a missing settings row";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("missing")) << e.message().toStdString();
    }
    EXPECT_EQ(constant()->scalar("SELECT COUNT(*) FROM Table2").toInt(), 0);
}

} // namespace
