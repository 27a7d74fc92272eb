// The listing page "Sales Table": the full-screen page the back office shows
// its listings on (the stock report, the ticket preview, the register
// reports, the sales reports). The page draws nothing of its own: each
// caller clears it, sets its title and font, places text by position and
// pages it with pager(); the drawing stays until the page is cleared or
// unloaded. Its Close goes back to the window that drew the listing, by the
// first of the return flags that is set, and unloads the page.
//
//     auto& page = Forms::get<Form61>();
//     page.setWindowTitle("Sales for Day");
//     page.showPage();
//     platform::ListingPager pager = page.pager();
//     pager.begin();
//     for (...) { drawRow(page.surface(), row); if (!pager.lineDone()) break; }
#pragma once

#include "platform/listing_pager.h"
#include "ui/forms_ui.h"

#include <functional>

class QPushButton;

namespace bv::platform {
class TwipsSurface;
}

namespace bv::ui {
class ScreenSurface;
class WindowKeys;
} // namespace bv::ui

namespace bv::startup {

class Form61 : public ui::FormBase {
    Q_OBJECT
public:
    Form61();
    ~Form61() override;

    // The page: clear, font, colour, position and print, in twips.
    platform::TwipsSurface& surface();
    ui::ScreenSurface* Surface = nullptr;
    QPushButton* Command1 = nullptr; // "Close"

    // The unit the drawing position is read and set in: twips (the default)
    // or pixels of this screen.
    enum class Unit { Twips, Pixels };
    Unit ScaleMode = Unit::Twips;
    double currentX() const;
    double currentY() const;
    void setCurrentX(double x);
    void setCurrentY(double y);
    // Twips a pixel of the page's screen.
    double twipsPerPixel() const;

    // The paging convention of the report listings on this page, with the
    // till's PreviewPageHeight. `ask` answers "Next page?" (Yes true).
    platform::ListingPager pager(std::function<bool()> ask = platform::askNextPage);

    // Shows the page full-screen (loading it first if need be).
    void showPage();

    void Form_Load() override;
    void Command1_Click(); // Close

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void placeControls();
    void returnToCaller();

    ui::WindowKeys* keys_ = nullptr;
};

} // namespace bv::startup
