// The exports of a selection: the text files byte for byte against the
// golden files, and the spreadsheet read back by a reader that is not ours
// (Python's openpyxl, from the Debian package python3-openpyxl).
#include "reports/sales_exports.h"

#include "platform/spreadsheet.h"
#include "reports/report_values.h"
#include "reports/sales_rows.h"
#include "settings/settings_store.h"

#include "checkout/qstring_print.h"
#include "support/spreadsheet_read.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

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
        // The Windows-style default names a folder "C:/My Documents" that is
        // not there; no file of a strange name appears in the working folder.
        {"the default", {true, saveSpreadsheetPrompt(Frame::SalesLines).defaultText},
         {MsgResult::Ok}, SaveEnd::Invalid,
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
    EXPECT_EQ(p.defaultText, "C:\\My Documents\\XLSummary");
    EXPECT_EQ(csvLine({"a\"b", "", "c,d"}), "\"a\"\"b\",\"\",\"c,d\"");
}

} // namespace
