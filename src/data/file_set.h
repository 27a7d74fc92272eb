// One connection over several database files, for work that must land in
// all of them or in none of them: an accepted sale line (the line and the
// stock count), a committed sale (its lines, its summary, the till figures,
// the customer's account, the emptied sale in progress). The files are
// attached to one private connection, so one transaction spans them all;
// with the rollback journal SQLite commits such a transaction atomically
// across the files.
//
//     data::FileSet set({{"tmp", localSalesTmp}, {"stock", stockPath}});
//     platform::Transaction t(set.db());
//     set.db().exec("UPDATE " + set.table("stock", "Table1") + " SET ...", {...});
//     t.commit();
#pragma once

#include "platform/db.h"

#include <QString>

#include <memory>
#include <vector>

namespace bv::data {

class FileSet {
public:
    struct File {
        QString alias; // the program's own name for the file: letters only
        QString path;  // a file system path (already through the data-path rule)
    };

    // Opens a private connection to the first file and attaches the others.
    // Files whose paths resolve to one file (a till whose sales records stay
    // local, say) share one schema. Never creates a file; a file that cannot
    // be used is refused with a DbError naming it.
    explicit FileSet(const std::vector<File>& files);

    platform::Database& db() { return *db_; }

    // The schema to name in SQL for a file: "main" for the first file (and
    // any file that is the same), else its alias, quoted.
    QString schema(const QString& alias) const;
    // schema.table, quoted, ready for SQL text.
    QString table(const QString& alias, const QString& table) const;
    // The resolved path of a file.
    QString path(const QString& alias) const;

private:
    struct Entry {
        QString alias;
        QString path;   // resolved
        QString schema; // quoted
    };
    const Entry& entry(const QString& alias) const;

    std::shared_ptr<platform::Database> db_;
    std::vector<Entry> entries_;
};

} // namespace bv::data
