// The settings the sales screen reads, through the settings store. A record
// that cannot be read gives the unset value (unticked, empty), so the screen
// stays usable; the preference pages are where that failure is reported.
#pragma once

#include <QString>

namespace bv::sales {

bool screenFlag(const QString& field);
QString screenText(const QString& field);

} // namespace bv::sales
