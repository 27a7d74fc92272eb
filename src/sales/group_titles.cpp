#include "sales/group_titles.h"

#include "data/data_files.h"
#include "data/global_record.h"

namespace bv::sales {

std::shared_ptr<db::Database> openGlobalPrefs() {
    const auto local = data::openLocalFile(QStringLiteral("Prefs.mdb"));
    return data::openDataFile(data::MovableFile::Prefs, data::readLocalPaths(*local));
}

GroupTitleStore::GroupTitleStore(std::shared_ptr<db::Database> prefsGlobal)
    : db_(std::move(prefsGlobal)), titles_(data::readGroupTitles(*db_)) {}

int GroupTitleStore::save(const QStringList& edited) {
    // Nothing edited: not even the write lock of the file is taken.
    if (edited == titles_) return 0;
    const int written = data::writeChangedGroupTitles(*db_, titles_, edited);
    titles_ = edited;
    return written;
}

} // namespace bv::sales
