// The exports of a selection: the text files byte for byte against the
// golden files, and the spreadsheet read back by a reader that is not ours
// (Python's openpyxl, from the Debian package python3-openpyxl).
#include "reports/sales_exports.h"

#include "platform/spreadsheet.h"
#include "reports/report_values.h"
#include "reports/sales_rows.h"
#include "settings/settings_store.h"

#include "checkout/qstring_print.h"
#include "support/small_disk.h"
#include "support/spreadsheet_read.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>

#include <gtest/gtest.h>

using namespace bv;
using namespace bv::reports;
using platform::DialogScript;
using platform::MsgResult;

namespace {

const QLocale kBritish(QLocale::English, QLocale::UnitedKingdom);

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

QByteArray golden(const char* name) {
    return readAll(QStringLiteral(BREVANT_GOLDEN_DIR "/reports/") + QLatin1String(name));
}

QJsonArray cell(const char* kind, const QJsonValue& value) {
    return QJsonArray{QString::fromLatin1(kind), value};
}

class SalesExportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok()) << folder.error().toStdString();
        settings::resetSettings();
    }
    void TearDown() override {
        EXPECT_EQ(dialogs.unexpected(), 0);
        EXPECT_EQ(dialogs.pending(), 0u);
        settings::resetSettings();
    }

    void goldenLines() {
        test::insertSales(folder, "SalesTmp.mdb", test::lineFields(),
                          {"2024-03-05", "A100", "Widget, large", 2, 10.5, "each", 23.1, "Ann",
                           QVariant(), 1001, 5.0, 2.1});
        test::insertSales(folder, "SalesTmp.mdb", test::lineFields(),
                          {"2024-03-06", "B7", "12\" pipe", 1, 0.1 + 0.2, "m", 3.00, "Bob",
                           "00123", 1002, -1.25, 0});
    }
    void goldenSummaries() {
        test::insertSales(folder, "Sales.mdb", test::summaryFields(),
                          {"2024-03-05", 100, -10, 90, 0, 0, 90, "", "Ann", QVariant(), 1001, 100,
                           10, "Cash Sale", "Cash: $ 100.00,  Cheque: $ 0.00", 30, 8.18});
        test::insertSales(folder, "Sales.mdb", test::summaryFields(),
                          {"2024-03-06", -20, 0, -20, 0, 0, -20, "", "Bob", "C7", 1002, -20, 0,
                           "Refund", "Refund to O'Brien", -6, -1.82});
    }
    std::unique_ptr<platform::Recordset> rows(Frame frame) {
        return std::make_unique<platform::Recordset>(
            platform::Database::open(
                folder.file(frame == Frame::SalesLines ? "SalesTmp.mdb" : "Sales.mdb")),
            "Sales", QString(), platform::Params{}, "RefNumber");
    }
    ExportResult textExport(Frame frame) {
        auto sel = rows(frame);
        return writeTextExport(*sel, frame, textExportPath(frame), kBritish);
    }

    test::TillFolder folder;
    DialogScript dialogs;
};

TEST_F(SalesExportsTest, TheTextFilesMatchTheGoldenFilesByteForByte) {
    goldenLines();
    goldenSummaries();
    ExportResult r = textExport(Frame::SalesLines);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.rows, 2);
    EXPECT_EQ(textExportPath(Frame::SalesLines), folder.file("Brevsale.txt"));
    EXPECT_EQ(readAll(folder.file("Brevsale.txt")), golden("Brevsale.txt"));
    r = textExport(Frame::Summaries);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(readAll(folder.file("Brevsumm.txt")), golden("Brevsumm.txt"));
    // No temporary file is left beside them.
    EXPECT_EQ(QDir(folder.path()).entryList({"Brev*"}, QDir::Files),
              (QStringList{"Brevsale.txt", "Brevsumm.txt"}));
}

// The date of each row is written as that row stores it, also where the
// rows before it held the same date, another form of it, or no date.
TEST_F(SalesExportsTest, EachRowsDateIsItsOwnWhateverTheRowBeforeIt) {
    const QVariant stored[] = {"2024-03-05",   "2024-03-05", "2024-03-05T10:30:00",
                               "not a date",   QVariant(),   "2024-03-05",
                               "2024-3-5",     "",           "2024-12-31",
                               "2024-12-31 9", "2024-12-31"};
    const char* shown[] = {"3/5/2024", "3/5/2024", "3/5/2024",  "not a date",    "",
                           "3/5/2024", "2024-3-5", "",          "12/31/2024",
                           "12/31/2024", "12/31/2024"};
    qint64 ref = 1;
    for (const QVariant& d : stored)
        test::insertSales(folder, "SalesTmp.mdb", {"SaleDate", "RefNumber"}, {d, ref++});
    auto sel = rows(Frame::SalesLines);
    const ExportResult r = writeTextExport(*sel, Frame::SalesLines, textExportPath(Frame::SalesLines),
                                           QLocale(QLocale::English, QLocale::UnitedStates));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    const QList<QByteArray> lines = readAll(folder.file("Brevsale.txt")).split('\n');
    ASSERT_EQ(lines.size(), static_cast<qsizetype>(std::size(shown)) + 2);
    for (size_t i = 0; i < std::size(shown); ++i)
        EXPECT_EQ(lines[static_cast<qsizetype>(i) + 1],
                  QByteArray("\"") + shown[i] + "\",\"\",\"\",\"0\",\"0\",\"\",\"0\",\"\",\"\",\"" +
                      QByteArray::number(static_cast<qint64>(i) + 1) + "\",\"0\",\"0\"\r")
            << i;
}

TEST_F(SalesExportsTest, AnEmptySelectionWritesTheHeaderAloneAndASecondExportReplaces) {
    ASSERT_TRUE(textExport(Frame::Summaries).ok);
    const QByteArray header = golden("Brevsumm.txt").split('\n').first() + '\n';
    EXPECT_EQ(readAll(folder.file("Brevsumm.txt")), header);
    EXPECT_EQ(header.count(',') + 1, 17);
    EXPECT_TRUE(header.contains(",\"Serial No\",\"Received\","));
    goldenSummaries();
    ASSERT_TRUE(textExport(Frame::Summaries).ok);
    EXPECT_EQ(readAll(folder.file("Brevsumm.txt")), golden("Brevsumm.txt"));
}

TEST_F(SalesExportsTest, AFolderThatCannotBeWrittenKeepsTheOldFileAndSaysSo) {
    goldenLines();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                          QFile::ReadOther | QFile::ExeOther);
    const QString locked = dir.filePath("locked");
    ASSERT_TRUE(QDir().mkpath(locked));
    const QString path = locked + "/Brevsale.txt";
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the last good export\r\n");
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther |
                                    QFile::WriteOther);
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                      QFile::ExeOther);
    auto sel = rows(Frame::SalesLines); // read here: the child needs no file of the till
    const int failed = test::asUnprivileged([&] {
        const ExportResult r = writeTextExport(*sel, Frame::SalesLines, path, kBritish);
        return !r.ok && !r.message.isEmpty() && r.rows == 0 ? 0 : 1;
    });
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(readAll(path), QByteArray("the last good export\r\n"));
    EXPECT_EQ(QDir(locked).entryList(QDir::Files | QDir::Hidden), QStringList{"Brevsale.txt"});

    const platform::MsgBoxRequest box = textExportFailedBox(Frame::SalesLines, "Permission denied");
    EXPECT_TRUE(box.text.startsWith("Brevsale.txt could not be written"));
    EXPECT_TRUE(box.text.endsWith("Permission denied"));
}

// The files on a disk, the filler left out, in one order.
QStringList filesOn(const test::SmallDisk& disk) {
    QStringList names = QDir(disk.path()).entryList(QDir::Files | QDir::Hidden);
    names.removeAll(".filler");
    std::sort(names.begin(), names.end());
    return names;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A full disk: a small export that fits in the writer's buffer (the disk
// refuses it only when the buffer is written out at the end) and a large one
// that runs out of room halfway. Either way the last good file stays, no part
// file is left, and the operator reads that the disk is full.
TEST_F(SalesExportsTest, AFullDiskKeepsTheLastGoodTextFileAndSaysTheDiskIsFull) {
    struct Case {
        const char* name;
        int rows;
        bool fillFirst;
    };
    for (const Case c : {Case{"small, on a full disk", 2, true},
                         Case{"large, filling the disk", 4000, false}}) {
        SCOPED_TRACE(c.name);
        test::SmallDisk disk(256);
        if (!disk.mounted()) GTEST_SKIP() << disk.why().toStdString();
        auto db = platform::Database::openPrivate(folder.file("SalesTmp.mdb"));
        db->exec("DELETE FROM Sales");
        db->exec(QStringLiteral(
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                     "INSERT INTO Sales (SaleDate, StockNo, Description, Quantity, Price, Total, "
                     "UserName, RefNumber) SELECT '2024-03-05', 'S' || i, "
                     "printf('Item number %d with a long name', i), 1, 2.5, 2.5, 'Ann', i FROM n")
                     .arg(c.rows));
        const QString path = disk.file("Brevsale.txt");
        writeFile(path, "the last good export\r\n");
        if (c.fillFirst) {
            ASSERT_TRUE(disk.fill());
        }

        auto sel = rows(Frame::SalesLines);
        const ExportResult r = writeTextExport(*sel, Frame::SalesLines, path, kBritish);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.diskFull);
        EXPECT_TRUE(r.message.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))))
            << r.message.toStdString();
        EXPECT_EQ(readAll(path), QByteArray("the last good export\r\n"));
        EXPECT_EQ(filesOn(disk), QStringList{"Brevsale.txt"});

        const platform::MsgBoxRequest box =
            textExportFailedBox(Frame::SalesLines, r.message, r.diskFull);
        EXPECT_EQ(box.title, "Disk Full");
        EXPECT_TRUE(box.text.startsWith("The disk is full: Brevsale.txt was not written"))
            << box.text.toStdString();
        EXPECT_TRUE(box.text.endsWith(r.message));

        // With room again the same export goes through, in place of the old.
        disk.makeRoom();
        if (c.fillFirst) {
            auto again = rows(Frame::SalesLines);
            ASSERT_TRUE(writeTextExport(*again, Frame::SalesLines, path, kBritish).ok);
            EXPECT_EQ(readAll(path).count('\n'), c.rows + 1);
            EXPECT_EQ(filesOn(disk), QStringList{"Brevsale.txt"});
        }
    }
}

// Names that a spreadsheet would run as formulas, read back by a spreadsheet
// program that is not ours (Gnumeric's ssconvert): every one is a text cell
// showing the name as typed, and the numbers are still numbers.
TEST_F(SalesExportsTest, TheTextFileHoldsNoFormulaASpreadsheetWouldRun) {
    const QString ssconvert = QStandardPaths::findExecutable("ssconvert");
    if (ssconvert.isEmpty())
        GTEST_SKIP() << "ssconvert is missing: install the Debian package gnumeric (scripts/setup "
                        "does)";
    const QStringList names = {"=HYPERLINK(\"http://x\",\"y\")", "=1+1", "+1+2", "-1+2",
                               "@SUM(1,2)", "\t=1+3", "\r=1+4", "plain"};
    qint64 ref = 1001;
    for (const QString& name : names)
        test::insertSales(folder, "SalesTmp.mdb", {"SaleDate", "Description", "Customer", "Profit",
                                                   "RefNumber"},
                          {"2024-03-05", name, name == "=1+1" ? "=1+1" : "C1", -1.5, ref++});
    ASSERT_TRUE(textExport(Frame::SalesLines).ok);
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QString csv = out.filePath("sales.csv");
    QFile::copy(folder.file("Brevsale.txt"), csv);
    // Opened as a spreadsheet opens a .csv, and the cells' values written
    // out again: a formula's value is its result.
    const QString values = out.filePath("values.txt");
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(ssconvert, {"--export-type=Gnumeric_stf:stf_csv", csv, values});
    ASSERT_TRUE(p.waitForFinished(120000)) << "ssconvert did not finish";
    ASSERT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
    QFile f(values);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        // The cell shows the name itself; a formula would show its result
        // (2, 3, 1, y) or an error.
        QString shown = name;
        shown.replace("\"", "\"\"");
        EXPECT_TRUE(text.contains(shown)) << text.toStdString();
    }
    EXPECT_FALSE(text.contains("'")) << "the guard shows in the cells: " << text.toStdString();
    // The profit is still a number: it reads back as -1.5, not '-1.5.
    EXPECT_TRUE(text.contains(",-1.5")) << text.toStdString();
    // As the file holds them: the guard, and the plain number left alone.
    const QByteArray raw = readAll(folder.file("Brevsale.txt"));
    EXPECT_TRUE(raw.contains("\"'=1+1\"")) << raw.toStdString();
    EXPECT_TRUE(raw.contains("\"-1.5\"")) << raw.toStdString();
    EXPECT_EQ(csvText("-1.5"), "-1.5");
    EXPECT_EQ(csvText("+2"), "+2");
    EXPECT_EQ(csvText("-"), "'-");
    EXPECT_EQ(csvText("a=b"), "a=b");
}

TEST_F(SalesExportsTest, TheSpreadsheetHoldsNumbersDatesAndTextsAsTheirOwnKinds) {
    goldenLines();
    test::insertSales(folder, "SalesTmp.mdb", {"SaleDate", "Description", "RefNumber"},
                      {"2024-03-07", "=1+1", 1003});
    auto sel = rows(Frame::SalesLines);
    platform::Workbook book(spreadsheetDateFormat(kBritish));
    ASSERT_TRUE(book.ok()) << book.error().toStdString();
    const QString temporary = book.temporaryPath();
    EXPECT_TRUE(QFile::exists(temporary));
    const ExportResult filled = fillWorkbook(*sel, Frame::SalesLines, book);
    ASSERT_TRUE(filled.ok) << filled.message.toStdString();
    EXPECT_EQ(filled.rows, 3);

    dialogs.answer(MsgResult::Ok);
    EXPECT_EQ(saveWorkbook(book, {true, folder.file("XLSales")}), SaveEnd::Saved);
    EXPECT_EQ(dialogs.shown().back().msg.text, "Export to Microsoft Excel complete.");
    EXPECT_EQ(dialogs.shown().back().msg.title, "Excel Complete");
    EXPECT_FALSE(QFile::exists(temporary));

    QString why;
    const QJsonArray sheet = test::readWorkbook(folder.file("XLSales.xlsx"), &why);
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    ASSERT_EQ(sheet.size(), 4);
    QJsonArray labels;
    for (const QString& l : exportLabels(Frame::SalesLines))
        labels.append(cell("s", l));
    EXPECT_EQ(sheet[0].toArray(), labels);
    EXPECT_EQ(sheet[1].toArray(),
              (QJsonArray{cell("d", "2024-03-05"), cell("s", "A100"), cell("s", "Widget, large"),
                          cell("n", 2), cell("n", 10.5), cell("s", "each"), cell("n", 23.1),
                          cell("s", "Ann"), cell("", QJsonValue()), cell("n", 1001),
                          cell("n", 5), cell("n", 2.1)}));
    const QJsonArray second = sheet[2].toArray();
    EXPECT_EQ(second[2], cell("s", "12\" pipe"));
    EXPECT_EQ(second[8], cell("s", "00123"));
    EXPECT_EQ(second[10], cell("n", -1.25));
    // A text that looks like a formula is text.
    EXPECT_EQ(sheet[3].toArray()[2], cell("s", "=1+1"));
    EXPECT_EQ(sheet[3].toArray()[1], cell("", QJsonValue()));
}

TEST_F(SalesExportsTest, AStopAfterSomeRowsSavesThoseRows) {
    for (int i = 0; i < 6; ++i)
        test::addSummary(folder, {.ref = 2000 + i, .gross = 1.0 + i});
    auto sel = rows(Frame::Summaries);
    platform::Workbook book;
    const ExportResult filled =
        fillWorkbook(*sel, Frame::Summaries, book, [](int done) { return done < 2; });
    ASSERT_TRUE(filled.ok);
    EXPECT_TRUE(filled.stopped);
    EXPECT_EQ(filled.rows, 2);
    dialogs.answer(MsgResult::Ok);
    ASSERT_EQ(saveWorkbook(book, {true, folder.file("XLSummary")}), SaveEnd::Saved);
    QString why;
    const QJsonArray sheet = test::readWorkbook(folder.file("XLSummary.xlsx"), &why);
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    ASSERT_EQ(sheet.size(), 3);
    EXPECT_EQ(sheet[0].toArray().size(), 17);
    EXPECT_EQ(sheet[2].toArray()[10], cell("n", 2001));
}

TEST_F(SalesExportsTest, NoPathAnExistingFileOrABadPathSavesNothingAndLeavesNothing) {
    goldenLines();
    struct Case {
        const char* name;
        platform::InputBoxResult answer;
        std::vector<MsgResult> answers; // to the boxes shown, in order
        SaveEnd end;
        const char* lastText;
    };
    const QString existing = folder.file("Kept.xlsx");
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old workbook");
    }
    const Case cases[] = {
        {"cancelled", {false, {}}, {MsgResult::Ok}, SaveEnd::Aborted,
         "Export to Microsoft Excel aborted."},
        {"empty answer", {true, "  "}, {MsgResult::Ok}, SaveEnd::Aborted,
         "Export to Microsoft Excel aborted."},
        {"existing, kept", {true, folder.file("Kept")}, {MsgResult::No, MsgResult::Ok},
         SaveEnd::Aborted, "Export to Microsoft Excel aborted."},
        {"no such folder", {true, folder.file("nowhere/XLSales")}, {MsgResult::Ok},
         SaveEnd::Invalid,
         "Invalid path specified or request cancelled - no Excel file generated."},
        // A Windows-style path names a folder "C:/My Documents" that is not
        // there; no file of a strange name appears in the working folder.
        {"a Windows path", {true, "C:\\My Documents\\XLSales"}, {MsgResult::Ok},
         SaveEnd::Invalid,
         "Invalid path specified or request cancelled - no Excel file generated."},
    };
    const QStringList before = QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sel = rows(Frame::SalesLines);
        platform::Workbook book;
        ASSERT_TRUE(fillWorkbook(*sel, Frame::SalesLines, book).ok);
        const QString temporary = book.temporaryPath();
        for (MsgResult a : c.answers)
            dialogs.answer(a);
        EXPECT_EQ(saveWorkbook(book, c.answer), c.end);
        EXPECT_EQ(dialogs.shown().back().msg.text, c.lastText);
        // A path that could not be written keeps the finished workbook for
        // the question asked again; it goes when the workbook is dropped.
        EXPECT_EQ(book.held(), c.end == SaveEnd::Invalid);
        EXPECT_EQ(QFile::exists(temporary), c.end == SaveEnd::Invalid);
        book.discard();
        EXPECT_FALSE(QFile::exists(temporary));
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    EXPECT_EQ(readAll(existing), QByteArray("old workbook"));
    EXPECT_EQ(dialogs.shown()[2].msg.title, "Replace File?");

    // Yes replaces it.
    auto sel = rows(Frame::SalesLines);
    platform::Workbook book;
    ASSERT_TRUE(fillWorkbook(*sel, Frame::SalesLines, book).ok);
    dialogs.answer(MsgResult::Yes).answer(MsgResult::Ok);
    EXPECT_EQ(saveWorkbook(book, {true, folder.file("Kept")}), SaveEnd::Saved);
    EXPECT_TRUE(readAll(existing).startsWith("PK"));
}

// "Save XL File As" offers a path this system can write: the file in the
// user's documents folder, made when it is missing, and taking it saves.
TEST_F(SalesExportsTest, TheOfferedPathIsInTheUsersDocumentsFolder) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    qunsetenv("XDG_CONFIG_HOME");
    const platform::InputBoxRequest prompt = saveSpreadsheetPrompt(Frame::SalesLines);
    const QString offered = prompt.defaultText;
    goldenLines();
    auto sel = rows(Frame::SalesLines);
    platform::Workbook book;
    ASSERT_TRUE(fillWorkbook(*sel, Frame::SalesLines, book).ok);
    dialogs.input(offered).answer(MsgResult::Ok);
    const SaveEnd end = askAndSaveWorkbook(book, prompt);
    qputenv("HOME", oldHome);
    if (!oldConfig.isNull()) qputenv("XDG_CONFIG_HOME", oldConfig);
    EXPECT_EQ(offered, home.filePath("Documents/XLSales"));
    EXPECT_EQ(end, SaveEnd::Saved);
    EXPECT_EQ(dialogs.shown().back().msg.title, "Excel Complete");
    EXPECT_TRUE(readAll(home.filePath("Documents/XLSales.xlsx")).startsWith("PK"));
}

// A path on a full disk is told ("Disk Full", with the system's reason) and
// the question comes again with the typed path, the filled workbook kept:
// another path then saves it whole.
TEST_F(SalesExportsTest, AFullDiskAsksAgainAndKeepsTheWorkbook) {
    test::SmallDisk disk(256);
    if (!disk.mounted()) GTEST_SKIP() << disk.why().toStdString();
    goldenLines();
    writeFile(disk.file("XLSales.xlsx"), "old workbook");
    ASSERT_TRUE(disk.fill());
    auto sel = rows(Frame::SalesLines);
    platform::Workbook book;
    ASSERT_TRUE(fillWorkbook(*sel, Frame::SalesLines, book).ok);
    const QString full = disk.file("XLSales");
    dialogs.input(full)
        .answer(MsgResult::Yes) // replace the old one
        .answer(MsgResult::Ok)  // Disk Full
        .input(folder.file("XLSales"))
        .answer(MsgResult::Ok);
    EXPECT_EQ(askAndSaveWorkbook(book, saveSpreadsheetPrompt(Frame::SalesLines)), SaveEnd::Saved);
    const auto& shown = dialogs.shown();
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[2].msg.title, "Disk Full");
    EXPECT_TRUE(shown[2].msg.text.startsWith("The disk is full: XLSales.xlsx was not written"))
        << shown[2].msg.text.toStdString();
    EXPECT_TRUE(shown[2].msg.text.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))));
    EXPECT_TRUE(shown[3].isInput);
    EXPECT_EQ(shown[3].in.defaultText, full);
    EXPECT_EQ(shown[4].msg.title, "Excel Complete");
    EXPECT_EQ(readAll(disk.file("XLSales.xlsx")), QByteArray("old workbook"));
    EXPECT_EQ(filesOn(disk), QStringList{"XLSales.xlsx"});
    QString why;
    const QJsonArray cells = test::readWorkbook(folder.file("XLSales.xlsx"), &why);
    if (why.isEmpty()) {
        EXPECT_EQ(cells.size(), 3);
    }
    EXPECT_TRUE(readAll(folder.file("XLSales.xlsx")).startsWith("PK"));
}

// An export killed while it fills its workbook leaves its working copy: a
// hidden file of the working folder that only its owner can read. The next
// export (or the next start) removes it, but never the copy of an export
// still running.
TEST_F(SalesExportsTest, AKilledExportsWorkingCopyIsRemovedAtTheNextExport) {
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    auto listing = [&] {
        QStringList names = QDir(work.path()).entryList(QDir::Files | QDir::Hidden);
        std::sort(names.begin(), names.end());
        return names;
    };
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        platform::Workbook book("dd/mm/yyyy", work.path());
        for (int row = 0;; ++row) {
            book.text(row, 0, QStringLiteral("a line of the shop's sales %1").arg(row));
            if (row == 1000 && ::write(ready[1], "x", 1) != 1) _exit(2);
        }
    }
    ::close(ready[1]);
    char got = 0;
    const ssize_t n = ::read(ready[0], &got, 1);
    ::close(ready[0]);
    if (n != 1) {
        ::kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        FAIL() << "the export did not start";
    }
    const QStringList running = listing();
    ASSERT_EQ(running.size(), 1);
    EXPECT_TRUE(running[0].startsWith(".brevant-xl-")) << running[0].toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(work.filePath(running[0])).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Another export beside the running one leaves it alone.
    {
        platform::Workbook other("dd/mm/yyyy", work.path());
        EXPECT_TRUE(listing().contains(running[0]));
    }
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(listing(), running);

    // An old build's workbook in the temporary folder, and this one, go at
    // the start.
    const QString old = QDir::temp().filePath("brevant-leftover.xlsx");
    writeFile(old, "PK old sales");
    platform::Workbook::removeLeftovers(work.path(), true);
    EXPECT_TRUE(listing().isEmpty()) << listing().join(' ').toStdString();
    EXPECT_FALSE(QFile::exists(old));

    // And at the next export, with the export's own copy kept until it ends.
    writeFile(work.filePath(".brevant-xl-left01.xlsx"), "left");
    platform::Workbook next("dd/mm/yyyy", work.path());
    ASSERT_TRUE(next.ok()) << next.error().toStdString();
    EXPECT_EQ(listing(), QStringList{QFileInfo(next.temporaryPath()).fileName()});
    next.discard();
    EXPECT_TRUE(listing().isEmpty());
}

TEST_F(SalesExportsTest, TheTypedPathTakesTheSpreadsheetsOwnExtension) {
    EXPECT_EQ(spreadsheetPath(" /tmp/XLSales "), "/tmp/XLSales.xlsx");
    EXPECT_EQ(spreadsheetPath("/tmp/Book.XLSX"), "/tmp/Book.XLSX");
    EXPECT_EQ(spreadsheetPath("C:\\Temp\\XLSales"), "C:/Temp/XLSales.xlsx");
    EXPECT_EQ(spreadsheetDateFormat(kBritish), "dd/mm/yyyy");
    EXPECT_EQ(spreadsheetDateFormat(QLocale(QLocale::English, QLocale::UnitedStates)),
              "m/d/yyyy");
}

TEST_F(SalesExportsTest, TheQuestionsAndPromptsAreTheSystemsOwn) {
    const platform::MsgBoxRequest q = textExportQuestion(Frame::Summaries);
    EXPECT_EQ(q.title, "Export Summary as Text?");
    EXPECT_TRUE(q.text.contains("named Brevsumm.txt located in your Brevant folder"));
    EXPECT_EQ(q.buttons, platform::MsgButtons::YesNo);
    const platform::InputBoxRequest p = saveSpreadsheetPrompt(Frame::Summaries);
    EXPECT_EQ(p.title, "Save XL File As");
    EXPECT_TRUE(p.prompt.endsWith("exclude the file extension eg: C:\\Temp\\XLSummary"));
    EXPECT_EQ(p.defaultText,
              QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                  .filePath("XLSummary"));
    EXPECT_EQ(csvLine({"a\"b", "", "c,d"}), "\"a\"\"b\",\"\",\"c,d\"");
}

} // namespace
