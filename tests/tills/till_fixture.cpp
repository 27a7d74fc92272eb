#include "till_fixture.h"

#include "data/fresh_folder.h"
#include "data/interlock.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

namespace bv::test::tills {

using namespace Qt::StringLiterals;

const std::vector<Item>& items() {
    static const std::vector<Item> list = {
        {1, u"Apple"_s, 1.30, 1.50}, {2, u"Bread"_s, 2.00, 2.30}, {3, u"Cheese"_s, 6.00, 6.90}};
    return list;
}

std::vector<Line> plannedSale(int till, int i) {
    std::vector<Line> lines;
    const int n = 1 + (i + till) % 3;
    for (int j = 0; j < n; ++j)
        lines.push_back(
            {&items()[static_cast<size_t>((i + j) % 3)], 1 + (i * 7 + j * 3 + till) % 4});
    return lines;
}

double saleTotal(const std::vector<Line>& lines) {
    double total = 0;
    for (const Line& l : lines)
        total += l.quantity * l.item->incl;
    return total;
}

QString saleCommand(const std::vector<Line>& lines) {
    QString c = u"sale"_s;
    for (const Line& l : lines)
        c += u" %1x%2"_s.arg(l.item->button).arg(l.quantity);
    return c + u" 500"_s;
}

std::multiset<std::pair<QString, double>> lineSet(const std::vector<Line>& lines) {
    std::multiset<std::pair<QString, double>> set;
    for (const Line& l : lines)
        set.emplace(l.item->name, l.quantity);
    return set;
}

namespace {

QString shopBase(const QString& base) {
    if (!base.isEmpty()) return base;
    const QString asked = qEnvironmentVariable("BREVANT_TILLS_DIR");
    if (!asked.isEmpty()) return asked;
    return QFileInfo(u"/dev/shm"_s).isWritable() ? u"/dev/shm"_s : QDir::tempPath();
}

} // namespace

Shop::Shop(const QString& base)
    : root(shopBase(base) + u"/tills_XXXXXX"_s), mount(root.filePath(u"mnt"_s)),
      server(mount + u"/SRV/DATA/Brevant"_s) {}

std::shared_ptr<platform::Database> Shop::db(const QString& folder, const char* file) const {
    return platform::Database::openPrivate(QDir(folder).filePath(QLatin1String(file)));
}

bool Shop::makeServer() {
    QString error;
    if (!data::makeFreshFolder(server, &error)) {
        ADD_FAILURE() << error.toStdString();
        return false;
    }
    auto stock = shared("Stock.mdb");
    for (const Item& it : items())
        stock->exec(u"INSERT INTO Table1 (Item, \"Group\", Unit, Cost, StockCount, "
                    "PriceExclTax, SPITA, PriceGroup) VALUES (?, 'Deli', 'each', 1, ?, ?, "
                    "?, 'Price A')"_s,
                    {it.name, kStartCount, it.excl, it.incl});
    shared("Prefs.mdb")->exec(u"UPDATE Global SET Group01 = 'Deli'"_s);
    return true;
}

QString Shop::makeTill(const QString& name) {
    const QString folder = root.filePath(name);
    QString error;
    EXPECT_TRUE(data::makeFreshFolder(folder, &error)) << error.toStdString();
    db(folder, "Prefs.mdb")
        ->exec(u"UPDATE Local SET LocalNetwork = 1, CompName = 'SRV', ShareName = 'DATA', "
               "InventoryNetwork = 1, CustomerNetwork = 1, GlobalNetwork = 1, YN6 = 1"_s);
    // Stock control on, the receipt on the roll printer, no drawer.
    db(folder, "Constant.mdb")
        ->exec(u"UPDATE Table2 SET StockCon1 = 1, Drawer = 0, DefPrint = 1, RollDefault = 1, "
               "PrintAsk = 0"_s);
    return folder;
}

TillProcess::TillProcess(QString name, QString program)
    : name_(std::move(name)),
      program_(program.isEmpty() ? QStringLiteral(BREVANT_TILL_DRIVER) : std::move(program)) {
    // What the program says on its error channel goes to the test's log.
    proc_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

TillProcess::~TillProcess() {
    if (proc_.state() != QProcess::NotRunning) kill();
}

bool TillProcess::start(const QStringList& arguments) {
    proc_.start(program_, arguments);
    return proc_.waitForStarted(60000);
}

void TillProcess::send(const QString& line) {
    proc_.write((line + u'\n').toUtf8());
    proc_.waitForBytesWritten(60000);
}

std::optional<QString> TillProcess::poll() {
    if (!proc_.canReadLine()) proc_.waitForReadyRead(20);
    if (!proc_.canReadLine()) return std::nullopt;
    return QString::fromUtf8(proc_.readLine()).trimmed();
}

QString TillProcess::next(QDeadlineTimer guard) {
    while (!guard.hasExpired()) {
        if (auto line = poll()) return *line;
        if (proc_.state() == QProcess::NotRunning && !proc_.canReadLine())
            return u"error the process ended"_s;
    }
    return u"error no answer"_s;
}

int TillProcess::finish(QDeadlineTimer guard) {
    proc_.closeWriteChannel();
    if (!proc_.waitForFinished(static_cast<int>(guard.remainingTime()))) return -1;
    return proc_.exitStatus() == QProcess::NormalExit ? proc_.exitCode() : -1;
}

void TillProcess::kill() {
    proc_.kill();
    proc_.waitForFinished(30000);
}

std::map<qint64, Recorded> recordedSales(const Shop& shop) {
    std::map<qint64, Recorded> recorded;
    for (const auto& r :
         shop.shared("Sales.mdb")->query(u"SELECT RefNumber, Charge FROM Sales"_s)) {
        Recorded& rec = recorded[r[0].toLongLong()];
        ++rec.summaries;
        rec.charge = r[1].toDouble();
    }
    for (const auto& r : shop.shared("SalesTmp.mdb")
                             ->query(u"SELECT RefNumber, Description, Quantity FROM Sales"_s))
        recorded[r[0].toLongLong()].lines.emplace(r[1].toString(), r[2].toDouble());
    return recorded;
}

void expectLocksAtRest(const Shop& shop, qint64 refNumber) {
    const data::GlobalLocks locks = data::readGlobalLocks(*shop.shared("Prefs.mdb"));
    EXPECT_EQ(locks.N1, 0);
    EXPECT_EQ(locks.N2, 0);
    EXPECT_EQ(locks.T1.toStdString(), "0");
    EXPECT_EQ(locks.T2.toStdString(), "0");
    EXPECT_EQ(locks.RefNumber, refNumber);
}

} // namespace bv::test::tills
