// The settings the sales screen reads, through the settings store. A record
// that cannot be read gives the unset value (unticked, empty), so the screen
// stays usable; the preference pages are where that failure is reported.
#pragma once

#include <QString>

namespace bv::sales {

bool screenFlag(const QString& field);
QString screenText(const QString& field);

// The on-screen listing's page height by the chosen screen resolution: 420
// for 640x480 (LoRes), 550 for 800x600 (MedRes), else 720.
int previewPageHeight();

} // namespace bv::sales
