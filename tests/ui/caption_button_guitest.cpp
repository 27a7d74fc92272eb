// Item captions: wrapped onto the lines the button holds, never cut at both
// ends, elided at the end when even the lines are too few.
#include "support/gui_main_ui.h"
#include "ui/caption_button_ui.h"
#include "ui/conventions_ui.h"

#include <QFontMetrics>
#include <QtTest>

using bv::ui::CaptionButton;

class CaptionButtonTest : public QObject {
    Q_OBJECT

    // An item button as the sales screen makes it: a grid cell of the
    // design, in the design's item font.
    static void makeItemButton(CaptionButton& b, const QString& caption) {
        bv::ui::setTwipsGeometry(&b, 0, 0, 1215, 615);
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(9.75);
        font.setBold(true);
        b.setFont(font);
        b.setText(caption);
    }

    static void verifyLinesFit(const CaptionButton& b, const QStringList& lines) {
        const QFontMetrics fm(b.font());
        QVERIFY(lines.size() * fm.lineSpacing() <= b.height());
        for (const QString& line : lines)
            QVERIFY2(fm.horizontalAdvance(line) <= b.width(), qPrintable(line));
    }

private slots:
    void aNameWiderThanTheButtonWrapsWhole() {
        CaptionButton b;
        makeItemButton(b, QStringLiteral("Full Cream Milk 2 Litre"));
        const QStringList lines = b.captionLines();
        QVERIFY2(lines.size() >= 2, qPrintable(lines.join('|')));
        // Every word is there, from the first letter to the last.
        QCOMPARE(lines.join(QLatin1Char(' ')), QStringLiteral("Full Cream Milk 2 Litre"));
        verifyLinesFit(b, lines);
    }

    void aNameTooLongEvenWrappedEndsInAnEllipsis() {
        CaptionButton b;
        const QString name = QStringLiteral("Organic Free Range Extra Large Brown Eggs Dozen Pack");
        makeItemButton(b, name);
        const QStringList lines = b.captionLines();
        QVERIFY(lines.first().startsWith(QStringLiteral("Organic")));
        QVERIFY2(lines.last().endsWith(QChar(0x2026)), qPrintable(lines.last()));
        verifyLinesFit(b, lines);
    }

    void aShortNameIsOneLineAndAmpersandsShowAsTyped() {
        CaptionButton b;
        makeItemButton(b, QStringLiteral("R&&D"));
        QCOMPARE(b.captionLines(), QStringList{QStringLiteral("R&D")});
    }
};

BV_GUI_TEST_MAIN(CaptionButtonTest)
#include "caption_button_guitest.moc"
