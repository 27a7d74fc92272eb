#include "sales/schedule_drawing.h"

#include "core/state.h"
#include "data/number_text.h"
#include "platform/column_line.h"
#include "sales/screen_settings.h"
#include "settings/column_layouts.h"
#include "settings/settings_store.h"

namespace bv::sales {

using platform::TwipsSurface;

namespace {

void left(TwipsSurface& s, double x, const QString& text, bool endLine = false) {
    s.CurrentX = x;
    s.Print(text, endLine);
}

void useFont(TwipsSurface& s, const char* name, double size) {
    s.Font = platform::SurfaceFont{};
    s.Font.name = QLatin1String(name);
    s.Font.size = size;
}

} // namespace

ScheduleStyle currentScheduleStyle() {
    ScheduleStyle st;
    settings::PreOption201click();
    const settings::ColumnLayout& c = settings::settings().columns();
    for (int k = 1; k <= 9; ++k)
        st.columnX.at(static_cast<size_t>(k - 1)) = c.x(k);
    // A size that is not a positive number would give no text at all.
    const double size = data::parseNumber(screenText(QStringLiteral("SPrintSize")));
    if (size > 0) st.fontSize = size;
    st.codeIsStockNo = screenFlag(QStringLiteral("YN1"));
    st.printTax = screenFlag(QStringLiteral("PrintTax"));
    const core::SettingsSnapshot& snap = core::state().settings;
    st.currencySymbol = snap.CurrencySymbol;
    st.taxName = snap.TaxName;
    st.pageHeightPixels = snap.PreviewPageHeight;
    return st;
}

void drawScheduleHeader(TwipsSurface& s, const ScheduleStyle& st, const QString& timestamp,
                        const QString& user) {
    s.ForeColor = platform::kBlack;
    useFont(s, kScheduleFont, st.fontSize);
    left(s, st.x(6), timestamp, true);
    left(s, st.x(6), QStringLiteral("Sold by: ") + user, true);
    s.Print();

    useFont(s, kScheduleTitleFont, st.fontSize);
    const QString cur = st.currencySymbol;
    const QString tax = st.taxName;
    platform::ColumnLine titles(s);
    titles.at(st.x(1),
              st.codeIsStockNo ? QStringLiteral("Inventory No") : QStringLiteral("Barcode No"));
    titles.at(st.x(2), QStringLiteral("Item Name"));
    titles.at(st.x(3), QStringLiteral("Qty"));
    titles.endingAt(st.x(4), QStringLiteral("@ ") + cur);
    if (st.printTax) titles.endingAt(st.x(5), QStringLiteral("@ ") + tax + QLatin1Char(' ') + cur);
    titles.at(st.x(6), QStringLiteral("unit"));
    if (st.printTax) {
        titles.endingAt(st.x(7), QStringLiteral("Excl ") + tax + QLatin1Char(' ') + cur);
        titles.endingAt(st.x(8), tax + QLatin1Char(' ') + cur);
        titles.endingAt(st.x(9), QStringLiteral("Incl ") + tax + QLatin1Char(' ') + cur);
    } else {
        titles.endingAt(st.x(9), cur);
    }
    titles.draw();
    s.Print();

    s.Font.underline = false;
    left(s, 0, QString(162, QLatin1Char('_')), true);
    s.Print();
}

void drawScheduleLine(TwipsSurface& s, const ScheduleStyle& st, const QString& itemCode,
                      const QString& item, const QString& quantityText, const QString& unit,
                      const LineFigures& f) {
    if (s.CurrentY / kTwipsPerPixel > st.pageHeightPixels) {
        s.Cls();
        s.Print();
    }
    useFont(s, kScheduleFont, st.fontSize);
    s.ForeColor = f.quantity < 0 ? platform::kBlue : platform::kBlack;
    using data::formatMoney;
    platform::ColumnLine line(s);
    line.at(st.x(1), itemCode);
    line.at(st.x(2), item);
    line.at(st.x(3), quantityText);
    line.endingAt(st.x(4), formatMoney(f.unitExcl));
    if (st.printTax) line.endingAt(st.x(5), formatMoney(f.unitTax()));
    line.at(st.x(6), unit);
    if (st.printTax) {
        line.endingAt(st.x(7), formatMoney(f.totalExcl));
        line.endingAt(st.x(8), formatMoney(f.lineTax()));
    }
    line.endingAt(st.x(9), formatMoney(f.totalIncl));
    line.draw();
    s.Print();
    s.ForeColor = platform::kBlack;
}

} // namespace bv::sales
