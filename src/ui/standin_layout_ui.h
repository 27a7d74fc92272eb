// The plain column layout of the stand-in windows: a window that a later
// step completes holds only the controls its callers use so far, stacked.
#pragma once

#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace bv::ui::standin {

inline void titled(QWidget* w, const QString& caption) {
    w->setWindowTitle(caption);
    new QVBoxLayout(w);
}

inline QLineEdit* box(QWidget* parent, const QString& text = {}) {
    auto* b = new QLineEdit(text, parent);
    parent->layout()->addWidget(b);
    return b;
}

inline QPushButton* button(QWidget* parent, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    parent->layout()->addWidget(b);
    return b;
}

} // namespace bv::ui::standin
