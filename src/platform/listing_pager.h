// The paging of listings shown on the screen (the stock report, the register
// reports, the sales reports on the listing page). The first line is drawn at
// y = 100 twips; after each line the drawing position is compared, in pixels,
// with the page height; past it the operator is asked "Next page?": No ends
// the listing with the page left up, Yes clears the page, draws an empty line
// and goes on. A printed listing is not paged here: the printer breaks its
// own pages.
//
//     platform::ListingPager pager(page, state().settings.PreviewPageHeight);
//     pager.begin();
//     for (...) {
//         drawRow(page, row);
//         if (!pager.lineDone()) return; // No: no totals
//     }
#pragma once

#include "platform/dialogs.h"
#include "platform/twips_surface.h"

#include <functional>

namespace bv::platform {

// Where the first line of a listing is drawn.
inline constexpr double kListingTopTwips = 100;
// Twips a pixel of the design screen (96 dots per inch).
inline constexpr double kScreenTwipsPerPixel = 15;

// The "Next page?" question (title "Next?", Yes and No, question icon).
MsgBoxRequest nextPageQuestion();
// Asks it through the dialog service: true for Yes.
bool askNextPage();

class ListingPager {
public:
    // `pageHeightPixels` is PreviewPageHeight; `ask` answers "Next page?".
    ListingPager(TwipsSurface& surface, int pageHeightPixels,
                 std::function<bool()> ask = askNextPage,
                 double twipsPerPixel = kScreenTwipsPerPixel);

    // Clears the surface and puts the print position where a listing's
    // first line goes (x 0, y kListingTopTwips).
    void begin();

    // To be called after each line of the listing. True: go on (on a fresh
    // page when the line passed the page height and Yes was answered).
    // False: the operator answered No; the listing ends, without totals.
    bool lineDone();

    bool stopped() const { return stopped_; }
    // Pages begun so far (1 until the first Yes).
    int page() const { return page_; }

private:
    TwipsSurface& surface_;
    int pageHeightPixels_;
    std::function<bool()> ask_;
    double twipsPerPixel_;
    bool stopped_ = false;
    int page_ = 1;
};

} // namespace bv::platform
