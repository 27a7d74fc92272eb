// A surface's font as Qt's font, for the surfaces Qt paints: the screen and
// the painted printers.
#pragma once

#include "platform/twips_surface.h"

#include <QFont>

namespace bv::platform {

// A size of 0 or less keeps Qt's default size.
inline QFont qtFont(const SurfaceFont& f) {
    QFont font(f.name);
    if (f.size > 0) font.setPointSizeF(f.size);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikethrough);
    return font;
}

} // namespace bv::platform
