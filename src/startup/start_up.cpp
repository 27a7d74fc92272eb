#include "startup/start_up.h"

#include "core/state.h"
#include "data/data_files.h"
#include "data/interlock.h"
#include "data/number_text.h"
#include "platform/db.h"
#include "platform/twips_surface.h"
#include "settings/settings_store.h"

#include <algorithm>
#include <cmath>

namespace bv::startup {

namespace {

const QString kSelectGroup03 = QStringLiteral("SELECT ID, Group03 FROM Table2 ORDER BY ID LIMIT 1");

platform::Row readGroup03(platform::Database& constant) {
    auto rows = constant.query(kSelectGroup03);
    if (rows.empty())
        throw platform::DbError(QStringLiteral("The settings record (Table2) is missing."));
    return rows.front();
}

QString withDetail(const QString& text, const QString& detail) {
    return detail.isEmpty() ? text : text + QStringLiteral("\n\n") + detail;
}

} // namespace

QString settingsRecordUnreadable(const QString& detail) {
    return withDetail(QStringLiteral("Brevant cannot start: the settings record of Constant.mdb "
                                     "cannot be read."),
                      detail);
}

QString dataPathsUnreadable(const QString& detail) {
    return withDetail(QStringLiteral("Brevant cannot start: this till's data paths (the Local "
                                     "record of Prefs.mdb in the working folder) cannot be read."),
                      detail);
}

QString startProblem() {
    std::shared_ptr<platform::Database> constant;
    try {
        constant = data::openLocalFile(QStringLiteral("Constant.mdb"));
    } catch (const platform::DbError& e) {
        return withDetail(QStringLiteral("Brevant cannot start: the settings file Constant.mdb in "
                                         "the working folder cannot be opened."),
                          e.message());
    }
    try {
        readGroup03(*constant);
    } catch (const platform::DbError& e) {
        return settingsRecordUnreadable(e.message());
    }
    try {
        data::readLocalPaths(*data::openLocalFile(QStringLiteral("Prefs.mdb")));
    } catch (const platform::DbError& e) {
        return dataPathsUnreadable(e.message());
    }
    // Every record a preference page reads, with every field it edits, so
    // that no window finds its settings missing halfway through the run.
    for (settings::Page p : settings::kAllPages) {
        try {
            settings::PageValues probe(p);
        } catch (const platform::DbError& e) {
            return withDetail(QStringLiteral("Brevant cannot start: the settings of this till "
                                             "cannot be read."),
                              e.message());
        }
    }
    return {};
}

QString networkTestPath(const data::LocalPaths& local) {
    // The test always tries the server, so the rule is asked with both of
    // the stock file's switches ticked.
    data::LocalPaths server = local;
    server.LocalNetwork = true;
    server.InventoryNetwork = true;
    return data::RemoteDataPath(data::MovableFile::Stock, server);
}

NetworkTest runNetworkTest(const data::LocalPaths& local) {
    NetworkTest t;
    try {
        const data::ResolvedPath r =
            data::resolvePath(networkTestPath(local), data::workFolder(), data::mountRoot());
        if (!r.ok) throw platform::DbError(r.error);
        auto stock = platform::Database::open(r.path);
        // The test connection is a data control on the stock table: a file
        // without it is no stock file.
        if (stock->columns(QStringLiteral("Table1")).isEmpty())
            throw platform::DbError(
                QStringLiteral("The stock file on the server has no stock table."));
        t.stock = std::move(stock);
        return t;
    } catch (const platform::DbError& e) {
        return localStockOnly(e.message());
    }
}

NetworkTest localStockOnly(const QString& why) {
    NetworkTest t;
    t.failed = true;
    t.error = why;
    try {
        t.stock = data::openLocalFile(QStringLiteral("Stock.mdb"));
    } catch (const platform::DbError&) {
        t.stock.reset();
    }
    return t;
}

DisplayDelay readPriceDisplayDelay(platform::Database& constant) {
    DisplayDelay d;
    platform::Row row = readGroup03(constant);
    if (row[1].isNull()) {
        // Only the one field, and only while it is still null, so a value
        // another window wrote meanwhile is kept.
        constant.exec(
            QStringLiteral("UPDATE Table2 SET Group03 = ? WHERE ID = ? AND Group03 IS NULL"),
            {QStringLiteral("200"), row[0]});
        d.repaired = true;
        row = readGroup03(constant);
    }
    d.value = data::parseNumber(row[1].toString());
    return d;
}

int titleColourNumber(double rnd) {
    const double x = rnd * 10.0;
    const double whole = std::floor(x);
    const double rest = x - whole;
    int n = static_cast<int>(whole);
    if (rest > 0.5 || (rest == 0.5 && n % 2 != 0)) ++n;
    return std::clamp(n, 0, 10);
}

unsigned classicPaletteRgb(int n) {
    return platform::qbColor(n);
}

AnswerOutcome answerMultiUser(bool remote) {
    core::state().session.RemoteData = remote;
    // The test is not repeated: Remote stays refused for the whole run.
    if (remote && core::state().NetworkFailed) return AnswerOutcome::Refused;
    settings::settings().setFlag(QStringLiteral("LocalNetwork"), remote);
    return remote ? AnswerOutcome::Remote : AnswerOutcome::Local;
}

InterlockState readInterlockState(const std::function<data::MultiUserInterlock&()>& interlock) {
    try {
        data::MultiUserInterlock& lock = interlock();
        // What this till held when it was last ended where it stood (a power
        // cut, a killed process) is its own to give back: no other till
        // waits for it, and no defeat is needed. A note that cannot be read
        // leaves the fields as they are, for the warning below.
        try {
            lock.ReleaseLeftHoldings();
        } catch (const platform::DbError&) {
        }
        return lock.InterlockActive() ? InterlockState::Active : InterlockState::Free;
    } catch (const platform::DbError&) {
        return InterlockState::Unreadable;
    }
}

void beginHandOver() {
    core::state().session.LoginPending = true;
    core::state().settings.CurrencySymbol = settings::settings().text(QStringLiteral("Currency"));
}

void finishHandOver(const QString& group01) {
    core::state().SelectedGroup = group01;
    core::state().RefreshSalesScreen = true;
}

platform::MsgBoxRequest networkFailureBox() {
    return {QStringLiteral("There is no valid network connection! Please check your network and "
                           "reboot Brevant - or request Local data sources."),
            QStringLiteral("Network Failure"), platform::MsgIcon::Warning};
}

platform::MsgBoxRequest interlockActiveBox() {
    return {QStringLiteral("MultiUser Interlock active. This indicates either that others on "
                           "your network are using Brevant, or the system was incorrectly shut "
                           "down after/during the previous use. If the latter is likely, go to "
                           "Networking Preferences and click the Defeat MultiUser icon before "
                           "use."),
            QStringLiteral("Interlock Activated"), platform::MsgIcon::Information};
}

platform::MsgBoxRequest interlockUnreadableBox() {
    return {QStringLiteral("The MultiUser interlock record cannot be read. Other tills may be "
                           "using Brevant; check the network and the Networking Preferences "
                           "before use."),
            QStringLiteral("Interlock Activated"), platform::MsgIcon::Warning};
}

platform::MsgBoxRequest startStoppedBox(const QString& detail) {
    return {detail, QStringLiteral("Brevant"), platform::MsgIcon::Critical};
}

} // namespace bv::startup
