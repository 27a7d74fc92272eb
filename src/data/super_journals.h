// A commit over several files writes a super-journal beside the first file
// of its connection (this till's own SalesTmp.mdb) naming the journals of
// all of them. A till killed while it writes one can leave it behind with
// no journal naming it; nothing ever removes such a file, and they pile up
// in the till folder. A super-journal that a journal still names must stay:
// without it that journal's files would not be rolled back.
#pragma once

#include "data/data_path.h"

#include <QString>
#include <QStringList>

namespace bv::data {

// The super-journals ("<file>-mj...") in `folder` that none of the journal
// files `journals` names; a journal that is not there names nothing.
QStringList unreferencedSuperJournals(const QString& folder, const QStringList& journals);

// At start, before this till commits anything: every database file of the
// data-path rule is opened (which rolls a hot journal back), then the
// super-journals of the working folder that no journal names are removed.
// Nothing is removed when a file cannot be opened: its journal could name
// one. Returns the number removed.
int removeOrphanSuperJournals(const LocalPaths& local);

} // namespace bv::data
