// The twenty inventory group titles of the shared Global record, as the
// group-title window holds them: loaded once when the window is made, saved
// field by field when it closes.
#pragma once

#include "platform/db.h"

#include <QStringList>

#include <memory>

namespace bv::sales {

// The Global record's file by the data-path rule (the server's Prefs.mdb when
// GlobalNetwork and LocalNetwork are both ticked). Throws DbError.
std::shared_ptr<platform::Database> openGlobalPrefs();

class GroupTitleStore {
public:
    // Reads the titles. Throws DbError.
    explicit GroupTitleStore(std::shared_ptr<platform::Database> prefsGlobal);
    // A store whose record could not be read: it holds twenty empty titles
    // and opens the record at the first save, so that save writes only the
    // titles typed since and never blanks the ones it did not see.
    GroupTitleStore();

    // The titles as last read or saved, Group01 first.
    const QStringList& titles() const { return titles_; }

    // Writes the titles of `edited` that differ from the ones held, and only
    // those, so a lock, item slot, serial number or title another till wrote
    // meanwhile stays as it is. Returns how many were written. Throws
    // DbError (a title the record cannot hold, a record that cannot be
    // opened); nothing is written then.
    int save(const QStringList& edited);

private:
    std::shared_ptr<platform::Database> db_;
    QStringList titles_;
};

} // namespace bv::sales
