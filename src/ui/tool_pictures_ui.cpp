#include "ui/tool_pictures_ui.h"

#include <QPainter>
#include <QPainterPath>

namespace bv::ui {

namespace {

void drawPicture(QPainter& p, ToolPicture picture, const QColor& ink, const QColor& fill) {
    // Drawn on a 32 x 32 grid.
    QPen pen(ink, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(fill);
    switch (picture) {
    case ToolPicture::LogIn: // a key
        p.drawEllipse(QRectF(4, 10, 12, 12));
        p.drawLine(QPointF(16, 16), QPointF(28, 16));
        p.drawLine(QPointF(24, 16), QPointF(24, 21));
        p.drawLine(QPointF(28, 16), QPointF(28, 21));
        break;
    case ToolPicture::Maintenance: { // a spanner
        p.setBrush(Qt::NoBrush);
        QPen thick(ink, 4.5, Qt::SolidLine, Qt::RoundCap);
        p.setPen(thick);
        p.drawLine(QPointF(9, 23), QPointF(20, 12));
        p.setPen(pen);
        p.setBrush(fill);
        p.drawEllipse(QRectF(17, 4, 11, 11));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(21, 5, 4, 5));
        break;
    }
    case ToolPicture::Calculator:
        p.drawRoundedRect(QRectF(7, 3, 18, 26), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(10, 6, 12, 5));
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                p.drawRect(QRectF(10 + 4.5 * c, 14 + 4.5 * r, 2.5, 2.5));
        break;
    case ToolPicture::Help: {
        p.drawEllipse(QRectF(3, 3, 26, 26));
        QFont f = p.font();
        f.setPixelSize(20);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case ToolPicture::Messages: { // a speech bubble
        QPainterPath path;
        path.addRoundedRect(QRectF(3, 5, 26, 17), 5, 5);
        path.moveTo(9, 21);
        path.lineTo(7, 28);
        path.lineTo(15, 21);
        p.drawPath(path.simplified());
        p.setPen(QPen(Qt::white, 2));
        p.drawLine(QPointF(8, 11), QPointF(24, 11));
        p.drawLine(QPointF(8, 16), QPointF(19, 16));
        break;
    }
    case ToolPicture::AutoReturn: { // a return arrow
        p.setBrush(Qt::NoBrush);
        QPen thick(ink, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(thick);
        QPainterPath path;
        path.moveTo(26, 6);
        path.lineTo(26, 19);
        path.lineTo(9, 19);
        p.drawPath(path);
        p.setBrush(ink);
        p.setPen(pen);
        QPolygonF head;
        head << QPointF(4, 19) << QPointF(12, 13) << QPointF(12, 25);
        p.drawPolygon(head);
        break;
    }
    case ToolPicture::Scanner: { // bars of a barcode
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        const double widths[] = {2, 1, 3, 1, 2, 3, 1, 2, 1, 3};
        double x = 4;
        for (int i = 0; i < 10; ++i) {
            if (i % 2 == 0) p.drawRect(QRectF(x, 5, widths[i], 22));
            x += widths[i] + 1;
        }
        p.setBrush(QColor(220, 0, 0));
        p.drawRect(QRectF(2, 15, 28, 2));
        break;
    }
    case ToolPicture::Drawer:
        p.drawRect(QRectF(3, 8, 26, 18));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6, 16, 20, 7));
        p.drawLine(QPointF(13, 19.5), QPointF(19, 19.5));
        break;
    case ToolPicture::NotOnStock: { // a box with a plus
        p.drawRect(QRectF(4, 9, 20, 18));
        p.setPen(QPen(QColor(0, 128, 0), 3.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(25, 4), QPointF(25, 14));
        p.drawLine(QPointF(20, 9), QPointF(30, 9));
        break;
    }
    case ToolPicture::InventoryList:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(5, 3, 22, 26));
        for (int i = 0; i < 5; ++i)
            p.drawLine(QPointF(9, 8 + 4.5 * i), QPointF(23, 8 + 4.5 * i));
        break;
    case ToolPicture::Quit: { // a door with an arrow out
        p.setBrush(fill);
        p.drawRect(QRectF(4, 3, 14, 26));
        p.setBrush(Qt::NoBrush);
        QPen red(QColor(200, 0, 0), 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(red);
        p.drawLine(QPointF(14, 16), QPointF(28, 16));
        p.drawLine(QPointF(23, 11), QPointF(28, 16));
        p.drawLine(QPointF(23, 21), QPointF(28, 16));
        break;
    }
    case ToolPicture::Alarm: { // a bell
        QPainterPath bell;
        bell.moveTo(6, 24);
        bell.cubicTo(9, 20, 8, 7, 16, 6);
        bell.cubicTo(24, 7, 23, 20, 26, 24);
        bell.closeSubpath();
        p.drawPath(bell);
        p.drawEllipse(QRectF(13.5, 24, 5, 5));
        p.drawLine(QPointF(16, 3), QPointF(16, 6));
        break;
    }
    case ToolPicture::Unlock: { // an open padlock
        p.setBrush(Qt::NoBrush);
        QPen shackle(ink, 3.0, Qt::SolidLine, Qt::RoundCap);
        p.setPen(shackle);
        p.drawArc(QRectF(15, 3, 12, 14), 0, 180 * 16);
        p.drawLine(QPointF(27, 10), QPointF(27, 15));
        p.setPen(pen);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(5, 15, 18, 14), 2, 2);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(12, 19, 4, 4));
        break;
    }
    }
}

} // namespace

QPixmap toolPicture(ToolPicture picture, int size, bool on) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    const QColor ink = on ? QColor(0, 0, 128) : QColor(128, 128, 128);
    const QColor fill = on ? QColor(0, 0, 160) : QColor(170, 170, 170);
    drawPicture(p, picture, ink, fill);
    if (!on) {
        p.setPen(QPen(QColor(200, 0, 0), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 28), QPointF(28, 4));
    }
    return pm;
}

} // namespace bv::ui
