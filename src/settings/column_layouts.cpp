#include "settings/column_layouts.h"

#include "core/state.h"
#include "data/number_text.h"
#include "platform/db.h"
#include "settings/settings_store.h"

namespace bv::settings {

QString layoutPrefix(Layout layout) {
    switch (layout) {
    case Layout::SSales:
        return QStringLiteral("SSales");
    case Layout::SDay:
        return QStringLiteral("SDay");
    case Layout::SSum:
        return QStringLiteral("SSum");
    case Layout::SStock:
        return QStringLiteral("SStock");
    case Layout::PSales:
        return QStringLiteral("PSales");
    case Layout::PDay:
        return QStringLiteral("PDay");
    case Layout::PSum:
        return QStringLiteral("PSum");
    case Layout::PStock:
        return QStringLiteral("PStock");
    }
    return {};
}

std::array<QString, 12> layoutCaptions(Layout layout) {
    auto make = [](std::initializer_list<const char*> names) {
        std::array<QString, 12> out;
        size_t k = 0;
        for (const char* n : names)
            out.at(k++) = QString::fromLatin1(n);
        return out;
    };
    switch (layout) {
    case Layout::SSales:
        return make(
            {"Stock No", "Item Name", "Qty", "Price", "@ Tax", "unit", "Excl Tax", "Tax", "Total"});
    case Layout::PSales:
        return make(
            {"Stock No", "Item Name", "Qty", "Price", "@ Tax", "Unit", "Excl Tax", "Tax", "Total"});
    case Layout::SDay:
    case Layout::PDay:
        return make({"Date", "Sold by", "Item Name", "Stock No", "Qty", "Price", "Unit", "Gross",
                     "Profit", "Tax", "Serial No", "Cust No"});
    case Layout::SSum:
    case Layout::PSum:
        return make({"Date", "Gross", "DC", "Net", "Cash Out", "Other", "Total", "Profit", "Tax",
                     "Serial No", "Detail"});
    case Layout::SStock:
    case Layout::PStock:
        return make(
            {"Group", "Item Name", "Stock No", "Cost", "Excl Tax", "Incl Tax", "Spec", "Stock"});
    }
    return {};
}

void loadLayout(const PageValues& printing1, Layout layout, ColumnLayout& into) {
    const QString prefix = layoutPrefix(layout);
    // Each column stands alone: a position the record does not hold, or
    // holds no value in (NULL), keeps the text of the layout loaded before,
    // and its column is scaled from that.
    for (int k = 1; k <= 12; ++k) {
        const QString field = prefix + QString::number(k);
        if (printing1.hasField(field) && !printing1.isNull(field))
            into.ColumnPos.at(static_cast<size_t>(k - 1)) = printing1.text(field);
    }
    const double mult = printing1.hasField(QStringLiteral("PrintMult"))
                            ? printing1.number(QStringLiteral("PrintMult"))
                            : 0.0;
    for (size_t k = 0; k < 12; ++k)
        into.ColumnX.at(k) = mult * data::parseNumber(into.ColumnPos.at(k));
    into.Caption = layoutCaptions(layout);
}

namespace {
void loadInto(Layout layout) {
    SettingsStore& s = settings();
    try {
        loadLayout(s.page(Page::Printing1), layout, s.columns());
    } catch (const platform::DbError&) {
        // Loading never reports: the listing draws at the positions loaded
        // before.
    }
}
} // namespace

void PreOption201click() {
    loadInto(Layout::SSales);
}
void PreOption202Click() {
    loadInto(Layout::SDay);
}
void PreOption203Click() {
    loadInto(Layout::SSum);
}
void PreOption204Click() {
    loadInto(Layout::SStock);
}
void PreOption205Click() {
    loadInto(Layout::PSales);
}
void PreOption206Click() {
    loadInto(Layout::PDay);
}
void PreOption207Click() {
    loadInto(Layout::PSum);
}
void PreOption208Click() {
    loadInto(Layout::PStock);
}

int previewPageHeight(const PageValues& printing1) {
    if (printing1.flag(QStringLiteral("LoRes"))) return 420;
    if (printing1.flag(QStringLiteral("MedRes"))) return 550;
    return 720;
}

void applyPreviewPageHeight() {
    try {
        core::state().settings.PreviewPageHeight =
            previewPageHeight(settings().page(Page::Printing1));
    } catch (const platform::DbError&) {
        // The height in force stays; listings still page.
    }
}

} // namespace bv::settings
