// The column layouts of the listings: eight stored sets of twelve X positions
// (twips) in the PrintSettingsRecord, four for listings drawn on the screen
// and four for printed ones. A listing loads its layout right before drawing
// and then reads ColumnX1..ColumnX12: the stored positions times PrintMult.
// There is one loaded set for the whole program and the last load wins.
//
// The loaded set belongs to the Printing 1 page (settings().columns()): it
// lives while that page exists and starts empty when the page is created
// again after a preference OK.
//
//     bv::settings::PreOption201click();
//     const auto& c = bv::settings::settings().columns();
//     x = c.x(3);   // ColumnX3
#pragma once

#include <QString>

#include <array>

namespace bv::settings {

class PageValues;

enum class Layout { SSales, SDay, SSum, SStock, PSales, PDay, PSum, PStock };

struct ColumnLayout {
    // ColumnPos1..ColumnPos12: the stored positions as text, as the layout
    // editor's boxes show them.
    std::array<QString, 12> ColumnPos;
    // ColumnX1..ColumnX12: twips, PrintMult times the stored positions.
    std::array<double, 12> ColumnX{};
    // The layout editor's twelve column captions ("" where a column is unused).
    std::array<QString, 12> Caption;

    // ColumnXk for k in 1..12.
    double x(int column) const { return ColumnX.at(static_cast<size_t>(column - 1)); }
    QString pos(int column) const { return ColumnPos.at(static_cast<size_t>(column - 1)); }
};

// The field prefix of a layout ("SSales", ...).
QString layoutPrefix(Layout layout);
// The twelve captions a layout shows in the editor.
std::array<QString, 12> layoutCaptions(Layout layout);

// Loads `layout` from a Printing 1 page's values into `into`: the positions
// as text, the scaled positions (lenient numbers: empty or not a number is 0)
// and the captions. A field the page does not hold leaves its column as it
// was.
void loadLayout(const PageValues& printing1, Layout layout, ColumnLayout& into);

// The loaders of the Printing 1 page: each loads its layout into
// settings().columns(), creating the page when it does not exist. A loader
// reports nothing: when the record cannot be read the set stays as it was.
void PreOption201click(); // SSales
void PreOption202Click(); // SDay
void PreOption203Click(); // SSum
void PreOption204Click(); // SStock
void PreOption205Click(); // PSales
void PreOption206Click(); // PDay
void PreOption207Click(); // PSum
void PreOption208Click(); // PStock

// The on-screen listing page height for the resolution ticked on the
// Printing 1 page: 420 with LoRes, else 550 with MedRes, else 720.
int previewPageHeight(const PageValues& printing1);
// SettingsSnapshot::PreviewPageHeight := the height above, from the store
// (the sales screen's load and the layout editor's Update); left as it is
// when the record cannot be read.
void applyPreviewPageHeight();

} // namespace bv::settings
