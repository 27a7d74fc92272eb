#include "platform/listing_pager.h"

namespace bv::platform {

MsgBoxRequest nextPageQuestion() {
    MsgBoxRequest req;
    req.text = QStringLiteral("Next page?");
    req.title = QStringLiteral("Next?");
    req.icon = MsgIcon::Question;
    req.buttons = MsgButtons::YesNo;
    req.defaultButton = MsgResult::Yes;
    return req;
}

bool askNextPage() {
    return MsgBox(nextPageQuestion()) == MsgResult::Yes;
}

ListingPager::ListingPager(TwipsSurface& surface, int pageHeightPixels, std::function<bool()> ask,
                           double twipsPerPixel)
    : surface_(surface), pageHeightPixels_(pageHeightPixels), ask_(std::move(ask)),
      twipsPerPixel_(twipsPerPixel > 0 ? twipsPerPixel : kScreenTwipsPerPixel) {}

void ListingPager::begin() {
    surface_.Cls();
    surface_.CurrentX = 0;
    surface_.CurrentY = kListingTopTwips;
}

bool ListingPager::lineDone() {
    if (stopped_) return false;
    if (surface_.CurrentY / twipsPerPixel_ <= pageHeightPixels_) return true;
    if (!ask_ || !ask_()) {
        stopped_ = true;
        return false;
    }
    surface_.Cls();
    surface_.Print();
    ++page_;
    return true;
}

} // namespace bv::platform
