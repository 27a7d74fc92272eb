// A fresh folder's eight column layouts hold a busy shop's line at the fresh
// font (10 points), measured as the screen and the printer measure it: every
// figure of a month (999999.99) on the screen and of a year (9999999.99) on
// paper ends on its column, and every text beside them stands whole (a
// 13-digit stock number, a date with its year, a quantity, a unit), so
// nothing of the line has to give way.
#include "platform/column_line.h"
#include "platform/printer_ui.h"
#include "platform/recording_surface.h"
#include "settings/column_layouts.h"
#include "settings/settings_store.h"
#include "support/gui_main_ui.h"
#include "support/window_till_ui.h"
#include "ui/screen_surface_ui.h"

#include <QtTest>

#include <functional>
#include <vector>

using namespace bv;

namespace {

// Records what a line draws while measuring it with a real surface's metrics.
class MeasuredBy : public platform::RecordingSurface {
public:
    explicit MeasuredBy(platform::TwipsSurface& real) : real_(real) {}
    double TextWidth(const QString& text) const override {
        real_.Font = Font;
        return real_.TextWidth(text);
    }

private:
    platform::TwipsSurface& real_;
};

// A column of a listing's line: a figure ending on its X, or a text from it.
struct Column {
    bool figure;
    const char* text = nullptr; // a text's sample; figures take the busy shop's
};

constexpr Column kFigure{true};
Column text(const char* sample) {
    return {false, sample};
}

// The lines as the listings draw them, column by column.
const std::vector<Column> kSalesLine = {text("9300000000017"), text("Cola 330ml"), text("-10.5"),
                                        kFigure, kFigure, text("each"), kFigure, kFigure, kFigure};
const std::vector<Column> kReportLine = {
    text("31/12/2026"), text("Ann"),  text("Cola"), text("9300000000017"),
    text("-10.5"),      kFigure,      text("each"), kFigure,
    kFigure,            kFigure,      text("1001"), text("10001")};
const std::vector<Column> kSummaryLine = {text("31/12/2026"), kFigure, kFigure, kFigure,
                                          kFigure,            kFigure, kFigure, kFigure,
                                          kFigure,            text("1001"), text("Cash")};
const std::vector<Column> kStockLine = {text("Drinks"), text("Cola 330ml"), text("9300000000017"),
                                        kFigure,        kFigure,            kFigure,
                                        kFigure,        text("-12")};

} // namespace

class FreshLayoutsTest : public QObject {
    Q_OBJECT
    test::WindowTill till;

    // `line` drawn at the layout `load` loads, on `real`'s measure: each
    // text whole where it was given, each figure ending on its column.
    void expectRoom(const char* name, const std::function<void()>& load,
                    const std::vector<Column>& line, platform::TwipsSurface& real,
                    const QString& figure) {
        load();
        const settings::ColumnLayout& layout = settings::settings().columns();
        MeasuredBy s(real);
        s.Font = platform::SurfaceFont{};
        s.Font.size = 10;
        platform::ColumnLine columns(s);
        QStringList given;
        for (size_t k = 0; k < line.size(); ++k) {
            const double x = layout.x(static_cast<int>(k) + 1);
            given << (line[k].figure ? figure : QString::fromLatin1(line[k].text));
            if (line[k].figure)
                columns.endingAt(x, given.last());
            else
                columns.at(x, given.last());
        }
        columns.draw();
        QCOMPARE(s.texts.size(), line.size());
        for (size_t k = 0; k < line.size(); ++k) {
            const platform::DrawnText& t = s.texts[k];
            const double x = layout.x(static_cast<int>(k) + 1);
            const double at = line[k].figure ? x - s.TextWidth(t.text) : x;
            QVERIFY2(t.text == given[static_cast<qsizetype>(k)] && qAbs(t.x - at) < 0.5,
                     qPrintable(QStringLiteral("%1 column %2: \"%3\" at %4, wanted \"%5\" at %6")
                                    .arg(QLatin1String(name))
                                    .arg(k + 1)
                                    .arg(t.text)
                                    .arg(t.x)
                                    .arg(given[static_cast<qsizetype>(k)])
                                    .arg(at)));
        }
    }

private slots:
    void init() {
        QString error;
        QVERIFY2(till.start(&error), qPrintable(error));
    }
    void cleanup() { QCOMPARE(till.finish(), 0); }

    void aMonthsFiguresFitEveryScreenLayout() {
        ui::ScreenSurface screen;
        const QString month = QStringLiteral("999999.99");
        expectRoom("SSales", settings::PreOption201click, kSalesLine, screen, month);
        expectRoom("SDay", settings::PreOption202Click, kReportLine, screen, month);
        expectRoom("SSum", settings::PreOption203Click, kSummaryLine, screen, month);
        expectRoom("SStock", settings::PreOption204Click, kStockLine, screen, month);
    }

    void aYearsFiguresFitEveryPrinterLayout() {
        platform::PdfPrinter paper(till.folder().file("measure.pdf"));
        const QString year = QStringLiteral("9999999.99");
        expectRoom("PSales", settings::PreOption205Click, kSalesLine, paper, year);
        expectRoom("PDay", settings::PreOption206Click, kReportLine, paper, year);
        expectRoom("PSum", settings::PreOption207Click, kSummaryLine, paper, year);
        expectRoom("PStock", settings::PreOption208Click, kStockLine, paper, year);
    }
};

BV_GUI_TEST_MAIN(FreshLayoutsTest)
#include "fresh_layouts_guitest.moc"
