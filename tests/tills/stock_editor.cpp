// The back office beside the tills, for the soak: the stock window's records
// (StockEntry over its StockSelection, the window's own logic without its
// widgets) on the shared stock file, under the shared interlock, in a process
// of its own. Commands, one per line on stdin, each answered with one line:
//
//     add <name> <count>      Add Item, the name and the count typed, Update:
//                             "added <name>"
//     count <name> <delta>    under the stock write lock, as a stocktake
//                             does: the item shown afresh, Edit, the count
//                             typed as shown plus delta, Update:
//                             "counted <name> <count stored>"
//     note <name> <text>      Edit, the notes typed, Update, with no lock:
//                             only the notes are written, so a count the
//                             tills take off meanwhile stays: "noted <name>"
//     delete <name>           Delete, Yes: "deleted <name>"
//     quit
//
// A lock wait that gave up answers "busy" (nothing was written); anything
// else that is not as the window shows it answers "error <what>".
//
//     stock_editor <server folder>
#include "data/interlock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/seams.h"
#include "stock/stock_entry.h"

#include <QCoreApplication>
#include <QDir>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

using namespace bv;
using platform::MsgResult;
using stock::ItemBox;
using stock::PriceBox;

namespace {

class Operator : public platform::DialogBackend {
public:
    bool busy = false;
    QString unexpected;

    MsgResult msgBox(const platform::MsgBoxRequest& req) override {
        if (req.title == QLatin1String("Delete Item?")) return MsgResult::Yes;
        if (req.title == QLatin1String("Stock Database Busy")) {
            busy = true;
            return MsgResult::Ok;
        }
        unexpected = QStringLiteral("a box \"%1\": %2").arg(req.title, req.text);
        return platform::effectiveDefault(req);
    }
    platform::InputBoxResult inputBox(const platform::InputBoxRequest& req) override {
        unexpected = QStringLiteral("an input box \"%1\"").arg(req.title);
        return {};
    }
};

void reply(const QString& line) {
    std::cout << line.toStdString() << std::endl;
}

// The item's row made current and shown, in the Item order.
bool find(stock::StockEntry& entry, const QString& name) {
    entry.sortByItem();
    auto& sel = entry.selection();
    if (sel.empty()) return false;
    for (sel.moveFirst(); !sel.eof(); sel.moveNext())
        if (sel.field(QStringLiteral("Item")).toString() == name) {
            entry.showCurrent();
            return true;
        }
    return false;
}

QString run(const QStringList& w, stock::StockEntry& entry, data::MultiUserInterlock& interlock,
            Operator& op) {
    const QString cmd = w.value(0);
    const QString name = w.value(1);
    if (cmd == QLatin1String("add") && w.size() == 3) {
        if (!entry.add(QStringLiteral("Deli"), {})) return QString();
        entry.setText(ItemBox::Item, name);
        entry.price().setText(PriceBox::StockCount, w[2]);
        if (!entry.update()) return QString();
        return QStringLiteral("added ") + name;
    }
    if (cmd == QLatin1String("count") && w.size() == 3) {
        data::WriteLockGuard lock(interlock, data::WriteLock::N1, data::kStockLockPollMs);
        if (!lock) {
            op.busy = true;
            return QString();
        }
        if (!find(entry, name)) return QStringLiteral("error no item ") + name;
        entry.beginEdit();
        const double count = entry.price().number(PriceBox::StockCount) + w[2].toDouble();
        entry.price().setText(PriceBox::StockCount, QString::number(count));
        if (!entry.update()) return QString();
        lock.release();
        return QStringLiteral("counted %1 %2")
            .arg(name, QString::number(entry.price().number(PriceBox::StockCount)));
    }
    if (cmd == QLatin1String("note") && w.size() == 3) {
        if (!find(entry, name)) return QStringLiteral("error no item ") + name;
        entry.beginEdit();
        entry.setText(ItemBox::Notes, w[2]);
        if (!entry.update()) return QString();
        return QStringLiteral("noted ") + name;
    }
    if (cmd == QLatin1String("delete") && w.size() == 2) {
        if (!find(entry, name)) return QStringLiteral("error no item ") + name;
        entry.deleteCurrent();
        if (op.busy) return QString();
        return QStringLiteral("deleted ") + name;
    }
    return QStringLiteral("error an unknown command ") + w.join(u' ');
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: stock_editor <server folder>\n");
        return 2;
    }
    const QDir server(QString::fromLocal8Bit(argv[1]));
    Operator op;
    platform::setDialogBackend(&op);
    platform::setBeep([] {});
    // The lock waits really sleep, a tenth of each poll, as the tills' do.
    platform::setSleep([](int ms) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::max(1, ms / 10)));
    });
    platform::Database::setDefaultBusyTimeout(120000);
    try {
        data::MultiUserInterlock interlock(
            platform::Database::open(server.filePath(QStringLiteral("Prefs.mdb"))));
        stock::StockEntry entry(
            platform::Database::open(server.filePath(QStringLiteral("Stock.mdb"))), &interlock);
        // The General page's defaults of a fresh shop, each a number, as the
        // window reads them from the settings.
        entry.settings.ProfitDef = entry.settings.MinStockDef = entry.settings.ReorderDef =
            QStringLiteral("0");
        entry.settings.TaxDef.fill(QStringLiteral("0"));
        entry.settings.Tax2Def.fill(QStringLiteral("0"));
        entry.activate(false);
        std::string text;
        while (std::getline(std::cin, text)) {
            const QStringList w = QString::fromStdString(text).split(u' ', Qt::SkipEmptyParts);
            if (w.isEmpty()) continue;
            if (w[0] == QLatin1String("quit")) return 0;
            op.busy = false;
            op.unexpected.clear();
            const QString answer = run(w, entry, interlock, op);
            if (!op.unexpected.isEmpty())
                reply(QStringLiteral("error ") + QString(op.unexpected).replace(u'\n', u' '));
            else if (op.busy)
                reply(QStringLiteral("busy"));
            else if (answer.isEmpty())
                reply(QStringLiteral("error the window refused ") + w.join(u' ') +
                      (entry.takeNumberRefusal() ? QStringLiteral(" (a number box)") : QString()));
            else
                reply(answer);
        }
    } catch (const platform::DbError& e) {
        reply(QStringLiteral("error ") + QString(e.message()).replace(u'\n', u' '));
        return 2;
    }
    return 0;
}
