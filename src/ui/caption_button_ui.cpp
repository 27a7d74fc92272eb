#include "ui/caption_button_ui.h"

#include <QFontMetrics>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextLayout>

#include <algorithm>

namespace bv::ui {

QStringList wrapCaption(const QString& text, const QFont& font, int width, int height) {
    const QFontMetrics fm(font);
    const int maxLines = std::max(1, height / std::max(1, fm.lineSpacing()));
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(1, width));
        if (lines.size() == maxLines - 1) {
            // The last line there is room for takes the rest of the caption.
            const QString rest = text.mid(line.textStart()).trimmed();
            lines << fm.elidedText(rest, Qt::ElideRight, width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    if (lines.isEmpty()) lines << QString();
    return lines;
}

QRect CaptionButton::labelArea() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    // A little room at the sides, so that a line never touches the bevel.
    return style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).adjusted(2, 1, -2,
                                                                                          -1);
}

QStringList CaptionButton::captionLines() const {
    QString caption = text();
    caption.replace(QStringLiteral("&&"), QStringLiteral("&"));
    const QRect area = labelArea();
    return wrapCaption(caption, font(), area.width(), area.height());
}

void CaptionButton::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style draws the button without its caption; the lines follow.
    option.text.clear();
    p.drawControl(QStyle::CE_PushButton, option);

    const QStringList lines = captionLines();
    const QRect area = labelArea();
    const int lineHeight = fontMetrics().lineSpacing();
    int y = area.top() + (area.height() - lineHeight * static_cast<int>(lines.size())) / 2;
    for (const QString& line : lines) {
        p.drawItemText(QRect(area.left(), y, area.width(), lineHeight), Qt::AlignCenter,
                       palette(), isEnabled(), line, QPalette::ButtonText);
        y += lineHeight;
    }
}

} // namespace bv::ui
