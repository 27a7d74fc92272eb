// Layout helpers of the register windows: positions in pixels of the
// 640 x 480 design (15 twips each), labels, buttons and the trash picture.
#pragma once

#include "ui/conventions_ui.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace bv::registers::layout {

inline void place(QWidget* w, int x, int y, int width, int height) {
    ui::setTwipsGeometry(w, x * 15, y * 15, width * 15, height * 15);
}

inline QLabel* label(QWidget* parent, const QString& text, int x, int y, int w, int h = 17) {
    auto* l = new QLabel(text, parent);
    place(l, x, y, w, h);
    return l;
}

inline QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// A square trash can of `size` pixels, the picture of both trash icons.
QPixmap trashPicture(int size);

// The colour of the 16-colour palette for a balance's sign: light blue in
// credit, light red in debt, black at zero.
QColor signColour(double value);

} // namespace bv::registers::layout
