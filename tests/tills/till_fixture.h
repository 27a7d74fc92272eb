// What the tests that run several tills at once share: the shop's items and
// the sales each till makes, the "server" folder the tills reach their
// shared files on, one till_driver process, and what the sales left in the
// shared files.
#pragma once

#include "platform/db.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace bv::test::tills {

// The stock each item starts with.
constexpr double kStartCount = 100000;

// The shop's items, in the grid's order (by name): button, name, price incl
// tax. Prices in whole five cents, so no cash rounding moves a total.
struct Item {
    int button;
    QString name;
    double excl;
    double incl;
};
const std::vector<Item>& items();

struct Line {
    const Item* item;
    int quantity;
};

// Sale i of till t: one to three lines, the tills' items overlapping.
std::vector<Line> plannedSale(int till, int i);
double saleTotal(const std::vector<Line>& lines);
// The driver's command for the sale, paid with more cash than any total.
QString saleCommand(const std::vector<Line>& lines);
// The sale's lines as the sales files hold them: (item, quantity).
std::multiset<std::pair<QString, double>> lineSet(const std::vector<Line>& lines);

// The server: one shared folder under the mount root, reached as
// \\SRV\DATA\Brevant\<file> (the folder fields keep their backslashes, so
// the joined path has doubled separators, as a fresh Local record gives).
struct Shop {
    // `base`: the folder the shop is made in. Empty: $BREVANT_TILLS_DIR
    // when set (a network share, to run the tills over it), else in memory
    // where the machine has a tmpfs (the tests are about how the tills meet,
    // and a loaded shared disk's flushes would only stretch their run to
    // minutes).
    explicit Shop(const QString& base = {});

    QTemporaryDir root;
    QString mount;
    QString server;

    std::shared_ptr<platform::Database> db(const QString& folder, const char* file) const;
    std::shared_ptr<platform::Database> shared(const char* file) const { return db(server, file); }
    // The shared files, with the items at their start counts; false with a
    // test failure when they could not be made.
    bool makeServer();
    // A till's working folder, reaching the server's files.
    QString makeTill(const QString& name);
};

// One driver process and its lines. Every wait is bounded only as a guard
// against a program that hangs; nothing depends on how long a step takes.
class TillProcess {
public:
    // `program`: the driver to run (the till driver unless told).
    explicit TillProcess(QString name, QString program = {});
    ~TillProcess();
    bool start(const QStringList& arguments);
    void send(const QString& line);
    // The next reply, or nothing yet.
    std::optional<QString> poll();
    QString next(QDeadlineTimer guard);
    int finish(QDeadlineTimer guard);
    // SIGKILL: the process ends where it stands, as at a power cut.
    void kill();
    const QString& name() const { return name_; }

private:
    QString name_;
    QString program_;
    QProcess proc_;
};

// What one committed sale left in the files.
struct Recorded {
    int summaries = 0;
    double charge = 0;
    std::multiset<std::pair<QString, double>> lines;
};
// Every sale in the shared sales files, by serial number.
std::map<qint64, Recorded> recordedSales(const Shop& shop);

// The interlock at rest: no write lock, no item slot held, and the serial
// counter at `refNumber`.
void expectLocksAtRest(const Shop& shop, qint64 refNumber);

} // namespace bv::test::tills
