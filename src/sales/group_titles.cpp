#include "sales/group_titles.h"

#include "data/data_files.h"
#include "data/global_record.h"
#include "settings/settings_store.h"

namespace bv::sales {

std::shared_ptr<platform::Database> openGlobalPrefs() {
    // The paths as the settings store holds them: the start screen's Remote
    // or Local answer is held there, not yet in the file.
    return data::openDataFile(data::MovableFile::Prefs, settings::settings().localPaths());
}

GroupTitleStore::GroupTitleStore(std::shared_ptr<platform::Database> prefsGlobal)
    : db_(std::move(prefsGlobal)), titles_(data::readGroupTitles(*db_)) {}

GroupTitleStore::GroupTitleStore() {
    for (int i = 0; i < data::kGroupCount; ++i)
        titles_ << QString();
}

int GroupTitleStore::save(const QStringList& edited) {
    // Nothing edited: not even the write lock of the file is taken.
    if (edited == titles_) return 0;
    if (!db_) db_ = openGlobalPrefs();
    const int written = data::writeChangedGroupTitles(*db_, titles_, edited);
    titles_ = edited;
    return written;
}

} // namespace bv::sales
