// A surface's font as Qt's font, for the surfaces Qt paints: the screen and
// the painted printers.
#pragma once

#include "platform/twips_surface.h"

#include <QFont>
#include <QFontInfo>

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

// Whether a font family is installed: the family Qt draws a font of that
// name in is the one asked for, not a stand-in for it.
inline bool fontFamilyInstalled(const QString& family) {
    if (family.trimmed().isEmpty()) return false;
    return QFontInfo(QFont(family)).family().compare(family, Qt::CaseInsensitive) == 0;
}

} // namespace bv::platform
