// The group titles of the shared Global record. The lock fields and the
// serial counter are the interlock's (interlock.h).
#pragma once

#include "platform/db.h"

#include <QStringList>

namespace bv::data {

constexpr int kGroupCount = 20;

// The refusal for a Global table without its one record, naming the file.
QString globalRecordMissing(const platform::Database& prefs);

// "Group01" .. "Group20".
QString groupTitleField(int number);

// The twenty titles as stored, Group01 first; a null title reads as "".
QStringList readGroupTitles(platform::Database& prefs);

// Writes only the titles that differ from `before` (the titles the editor
// loaded), each in the same transaction, so a lock, slot or serial number
// written by another till meanwhile is never rolled back. Returns the number
// of titles written.
int writeChangedGroupTitles(platform::Database& prefs, const QStringList& before,
                            const QStringList& after);

} // namespace bv::data
