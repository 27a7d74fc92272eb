#include "reports/sales_trash.h"

#include "core/till_interlock.h"
#include "data/data_files.h"
#include "data/interlock.h"
#include "platform/dialogs.h"
#include "settings/conventions.h"
#include "settings/settings_store.h"

namespace bv::reports {

using namespace Qt::StringLiterals;
using platform::MsgIcon;

namespace {

// The texts of one trash.
struct TrashTexts {
    QString lockSetting;
    QString passwordPrompt;
    QString questionTitle;
    QString lockedQuestion;
    QString question;
    QString cleared;
    QString records; // what the failure messages call the rows
};

const TrashTexts& textsOf(Frame frame) {
    static const TrashTexts lines = {
        u"DelSales"_s,
        u"Enter Administrator Password to trash Sales Records."_s,
        u"Trash Sales Records?"_s,
        u"Do you wish to DELETE ALL previous (daily) sales records ready for new period?"_s,
        u"Do you wish to DELETE ALL previous sales records ready for new period?"_s,
        u"All sales records cleared from database, ready for new period."_s,
        u"sales records"_s,
    };
    static const TrashTexts summaries = {
        u"DelTotals"_s,
        u"Enter Administrator Password to trash Summary."_s,
        u"Trash Summary?"_s,
        u"Do you wish to delete Summary? Please note that you can NOT recover trashed records!"_s,
        u"Do you wish to delete Summary? Please note that you can NOT recover trashed records!"_s,
        u"All Summary records cleared from database."_s,
        u"Summary records"_s,
    };
    return frame == Frame::SalesLines ? lines : summaries;
}

void notCleared(const TrashTexts& t, const QString& why) {
    platform::MsgBox(u"The %1 could not be cleared from the database. %2"_s.arg(t.records, why),
                     MsgIcon::Warning, u"Database Not Cleared"_s);
}

// Empties the table in one transaction. A failure throws, and then nothing
// was deleted.
void deleteAll(platform::Database& db) {
    platform::Transaction tx(db);
    db.exec(u"DELETE FROM Sales"_s);
    tx.commit();
}

// The pointer shows the hourglass for the life of one of these.
class BusyScope {
public:
    BusyScope(const BusyPointer& busy, bool on) : busy_(on ? busy : BusyPointer{}) {
        if (busy_) busy_(true);
    }
    ~BusyScope() { off(); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
    void off() {
        if (busy_) busy_(false);
        busy_ = {};
    }

private:
    BusyPointer busy_;
};

} // namespace

TrashTarget trashTarget(Frame frame) {
    auto& store = settings::settings();
    const data::LocalPaths local = store.localPaths();
    TrashTarget t;
    t.path = frameFilePath(frame, local);
    t.interlock = &core::tillInterlock(data::openDataFile(data::MovableFile::Prefs, local));
    t.locked = store.flag(textsOf(frame).lockSetting);
    t.adminPW = store.text(u"AdminPW"_s);
    return t;
}

TrashOutcome trashRecords(Frame frame, const TrashTarget& target, const BusyPointer& busy) {
    const TrashTexts& t = textsOf(frame);
    if (target.locked && !settings::adminGate(t.passwordPrompt, u"Restricted Access"_s,
                                              settings::RefusalForm::Standard, target.adminPW))
        return TrashOutcome::Refused;

    platform::MsgBoxRequest ask;
    ask.text = target.locked ? t.lockedQuestion : t.question;
    ask.title = t.questionTitle;
    ask.icon = MsgIcon::Critical;
    ask.buttons = platform::MsgButtons::YesNo;
    ask.defaultButton = platform::MsgResult::Yes;
    if (platform::MsgBox(ask) != platform::MsgResult::Yes) {
        platform::MsgBox(u"Request cancelled - all records remain."_s, MsgIcon::Information,
                         u"Request Cancelled"_s);
        return TrashOutcome::Cancelled;
    }

    // The summary trash keeps the normal pointer unless it is locked.
    BusyScope pointer(busy, frame == Frame::SalesLines || target.locked);
    bool busyLock = false;
    bool deleted = false;
    QString failure;
    qint64 left = -1;
    try {
        const auto db = platform::Database::open(target.path);
        data::WriteLockGuard n2(*target.interlock, data::WriteLock::N2,
                                data::kSalesRecordsLockPollMs);
        if (!n2) {
            busyLock = true;
        } else {
            deleteAll(*db);
            deleted = true;
            // Read back while N2 is still held, so no other till's sale can
            // have landed in between: what is left the trash did not remove.
            try {
                left = db->scalar(u"SELECT COUNT(*) FROM Sales"_s).toLongLong();
            } catch (const platform::DbError&) {
                left = -1;
            }
            n2.release();
        }
    } catch (const platform::DbError& e) {
        // Before the commit nothing was deleted; a release that fails after
        // it leaves the lock to the guard's second try.
        if (!deleted) failure = e.message();
    }
    pointer.off();
    if (busyLock) {
        notCleared(t, u"Another till is recording a sale and the records did not become free. "
                      "Nothing was deleted; try again when the other till has finished."_s);
        return TrashOutcome::Busy;
    }
    if (!failure.isEmpty()) {
        notCleared(t, u"Nothing was deleted.\n\n"_s + failure);
        return TrashOutcome::Failed;
    }
    if (left != 0) {
        notCleared(t, left < 0 ? u"The file could not be read back to check it."_s
                               : u"%1 records remain."_s.arg(left));
        return TrashOutcome::Failed;
    }
    platform::MsgBox(t.cleared, MsgIcon::Information, u"Database Cleared"_s);
    return TrashOutcome::Cleared;
}

namespace {

TrashOutcome trashOnSettings(Frame frame, const BusyPointer& busy) {
    TrashTarget target;
    try {
        target = trashTarget(frame);
    } catch (const platform::DbError& e) {
        notCleared(textsOf(frame), u"Nothing was deleted.\n\n"_s + e.message());
        return TrashOutcome::Failed;
    }
    return trashRecords(frame, target, busy);
}

} // namespace

TrashOutcome TrashSalesRecords(const BusyPointer& busy) {
    return trashOnSettings(Frame::SalesLines, busy);
}

TrashOutcome TrashSummaryRecords(const BusyPointer& busy) {
    return trashOnSettings(Frame::Summaries, busy);
}

TrashOutcome trashFrame(SalesReports& reports, Frame frame, const BusyPointer& busy) {
    const TrashOutcome outcome = trashOnSettings(frame, busy);
    // Rows may have gone even when some were left.
    if (outcome == TrashOutcome::Cleared || outcome == TrashOutcome::Failed)
        reports.selection(frame).requery();
    return outcome;
}

TrashOutcome ClearDailySales(const BusyPointer& busy) {
    return TrashSalesRecords(busy);
}

} // namespace bv::reports
