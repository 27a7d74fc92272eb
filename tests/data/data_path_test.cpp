#include "data/data_files.h"
#include "data/data_path.h"
#include "support/till_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace bv;
using data::LocalPaths;
using data::MovableFile;

namespace {

LocalPaths server() {
    LocalPaths p;
    p.LocalNetwork = true;
    p.CompName = "SERVER";
    p.ShareName = "DATA";
    p.InventoryNetwork = true;
    p.InventoryLocation = "SHOP";
    p.InventoryName = "Stock.mdb";
    return p;
}

TEST(DataPathTest, EverythingIsLocalWhileTheMasterSwitchIsOff) {
    LocalPaths p = server();
    p.LocalNetwork = false;
    p.CustomerNetwork = p.GlobalNetwork = p.YN6 = true;
    for (auto f : {MovableFile::Stock, MovableFile::Customer, MovableFile::Prefs,
                   MovableFile::Sales, MovableFile::SalesTmp})
        EXPECT_EQ(data::RemoteDataPath(f, p), data::localFileName(f));
}

TEST(DataPathTest, JoinsTheServerPathExactlyAsStored) {
    const LocalPaths p = server();
    EXPECT_EQ(data::RemoteDataPath(MovableFile::Stock, p), "\\\\SERVER\\DATA\\SHOP\\Stock.mdb");
    EXPECT_EQ(data::RemoteDataPath(MovableFile::Customer, p), "Customer.mdb");
    LocalPaths q = p;
    q.GlobalNetwork = q.YN6 = true;
    q.GlobalLocation = q.SalesRecordsLocation = "POS";
    EXPECT_EQ(data::RemoteDataPath(MovableFile::Prefs, q), "\\\\SERVER\\DATA\\POS\\Prefs");
    EXPECT_EQ(data::RemoteDataPath(MovableFile::Sales, q), "\\\\SERVER\\DATA\\POS\\Sales");
    EXPECT_EQ(data::RemoteDataPath(MovableFile::SalesTmp, q), "\\\\SERVER\\DATA\\POS\\SalesTmp");
}

TEST(DataPathTest, InitialValuesGiveFourLeadingBackslashesAndFailToResolve) {
    LocalPaths p; // the initial record
    p.LocalNetwork = p.InventoryNetwork = true;
    const QString joined = data::RemoteDataPath(MovableFile::Stock, p);
    EXPECT_EQ(joined, "\\\\\\\\Default\\\\Hard disk\\\\Brevant\\\\Stock.mdb");
    EXPECT_FALSE(data::resolvePath(joined, "/work", "/mnt").ok);
}

TEST(DataPathTest, ResolvesServerPathsUnderTheMountRootAndRefusesBadOnes) {
    struct Case {
        const char* text;
        const char* expected; // nullptr: refused
    };
    const Case cases[] = {
        {"\\\\SERVER\\DATA\\SHOP\\Stock.mdb", "/mnt/SERVER/DATA/SHOP/Stock.mdb"},
        {"\\\\SERVER\\DATA\\\\Brevant\\\\Prefs", "/mnt/SERVER/DATA/Brevant/Prefs"},
        {"\\\\SERVER\\Hard disk\\Stock.mdb", "/mnt/SERVER/Hard disk/Stock.mdb"},
        {"Stock.mdb", "/work/Stock.mdb"},
        // A name that Qt would read as a resource, or SQLite as its memory
        // database, is still a file of the working folder.
        {":memory:", "/work/:memory:"},
        {":Stock.mdb", "/work/:Stock.mdb"},
        {"\\\\\\SERVER\\DATA\\Stock.mdb", nullptr},   // three backslashes
        {"\\\\\\\\SERVER\\DATA\\Stock.mdb", nullptr}, // four
        {"\\SERVER\\DATA\\Stock.mdb", nullptr},       // one
        {"\\\\\\DATA\\Stock.mdb", nullptr},           // empty host
        {"\\\\SERVER\\\\Stock.mdb", nullptr},         // empty share
        {"\\\\SERVER\\DATA", nullptr},                // no file
        {"\\\\SERVER\\DATA\\..\\etc\\passwd", nullptr},
        {"\\\\..\\DATA\\Stock.mdb", nullptr},
        {"\\\\SERVER\\DATA\\.\\Stock.mdb", nullptr},
        {"\\\\SERVER\\DATA\\a/../../x.mdb", nullptr},
        {"/etc/passwd", nullptr},
        {"../Stock.mdb", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        const auto r = data::resolvePath(c.text, "/work", "/mnt");
        if (c.expected) {
            EXPECT_TRUE(r.ok) << c.text << ": " << r.error.toStdString();
            EXPECT_EQ(r.path, c.expected) << c.text;
        } else {
            EXPECT_FALSE(r.ok) << c.text << " gave " << r.path.toStdString();
            EXPECT_FALSE(r.error.isEmpty());
        }
    }
    QString withNul = "\\\\SERVER\\DATA\\Stock.mdb";
    withNul.insert(12, QChar(0));
    EXPECT_FALSE(data::resolvePath(withNul, "/work", "/mnt").ok);
}

TEST(DataPathTest, OpensTheServersFileThroughTheMountAndNeverCreatesOne) {
    test::TillFolder till;
    ASSERT_TRUE(till.ok());
    QTemporaryDir mnt;
    data::setMountRoot(mnt.path());
    LocalPaths p = server();
    // The share is not there: opening fails and leaves nothing behind.
    EXPECT_THROW(data::openDataFile(MovableFile::Stock, p), platform::DbError);
    EXPECT_FALSE(QFile::exists(mnt.path() + "/SERVER/DATA/SHOP/Stock.mdb"));
    // Mounted: the server's copy opens.
    ASSERT_TRUE(QDir().mkpath(mnt.path() + "/SERVER/DATA/SHOP"));
    ASSERT_TRUE(QFile::copy(till.file("Stock.mdb"), mnt.path() + "/SERVER/DATA/SHOP/Stock.mdb"));
    auto db = data::openDataFile(MovableFile::Stock, p);
    EXPECT_EQ(db->path(), mnt.path() + "/SERVER/DATA/SHOP/Stock.mdb");
    // Local files come from the working folder.
    p.LocalNetwork = false;
    EXPECT_EQ(data::openDataFile(MovableFile::Stock, p)->path(), till.file("Stock.mdb"));
    data::setMountRoot("/mnt");
}

TEST(DataPathTest, ReadsTheInitialLocalRecord) {
    test::TillFolder till;
    ASSERT_TRUE(till.ok());
    auto prefs = data::openLocalFile("Prefs.mdb");
    const LocalPaths p = data::readLocalPaths(*prefs);
    const LocalPaths initial;
    EXPECT_FALSE(p.LocalNetwork);
    EXPECT_EQ(p.CompName, initial.CompName);
    EXPECT_EQ(p.ShareName, initial.ShareName);
    EXPECT_EQ(p.InventoryLocation, initial.InventoryLocation);
    EXPECT_EQ(p.CustomerName, initial.CustomerName);
}

} // namespace
