// The pictures of the sales screen's tools, drawn by the program itself.
#pragma once

#include <QPixmap>

namespace bv::ui {

enum class ToolPicture {
    LogIn,
    Maintenance,
    Calculator,
    Help,
    Messages,
    AutoReturn,
    Scanner,
    Drawer,
    NotOnStock,
    InventoryList,
    Quit,
    Alarm, // a bell: the price computer's low-stock alarm
    Unlock, // the Networking page's interlock defeat: an open padlock
};

// A square picture of `size` pixels. `on` false draws the tool's off face:
// the same picture greyed and struck through.
QPixmap toolPicture(ToolPicture picture, int size, bool on);

} // namespace bv::ui
