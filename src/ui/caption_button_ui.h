// A push button whose caption wraps onto as many lines as its height holds,
// as the design's buttons did: the item grid's names ("Full Cream Milk 2
// Litre") read whole instead of being cut at both ends. A name too long even
// then ends its last line in an ellipsis.
#pragma once

#include <QPushButton>
#include <QStringList>

class QFont;

namespace bv::ui {

// The lines a caption is drawn in within `width` x `height` pixels: broken
// at spaces (inside a word only when the word alone is wider), as many lines
// as fit (at least one), the last elided at its end when the rest of the
// caption does not fit.
QStringList wrapCaption(const QString& text, const QFont& font, int width, int height);

class CaptionButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

    // The caption as drawn now: text() with "&&" shown as "&", wrapped into
    // the button's label area.
    QStringList captionLines() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect labelArea() const;
};

} // namespace bv::ui
