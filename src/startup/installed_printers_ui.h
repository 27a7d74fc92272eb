// The installed printers window "Installed Printer Types": every printer
// installed on the computer with the index that the Printing 2 page's three
// printer-index boxes take. The order and the indexes are the print layer's
// own (platform::Printer::printerNames()), the same list by which a print
// selects its printer, so an index read here prints there.
#pragma once

#include "ui/forms_ui.h"

#include <QStringList>

class QLabel;
class QPushButton;
class QResizeEvent;

namespace bv::platform {
class TwipsSurface;
}

namespace bv::ui {
class ScreenSurface;
class WindowKeys;
} // namespace bv::ui

namespace bv::startup {

// The printers as the print layer read them.
struct InstalledPrinters {
    QStringList names;
    int defaultIndex = -1; // the system's default among them, -1 for none
    bool serviceAnswered = true;
};
// The printers of the current printer, read afresh (a printer may have been
// added, or the print service started, since the last reading).
InstalledPrinters readInstalledPrinters();

// Draws the list on `surface`: an empty line, then in Times New Roman at
// `fontSize` points the heading "Index   Installed Types" at X 300, Y 1000
// twips, an empty line, and one line per printer at X 300, its index from 0,
// eight spaces and its name. With printers installed, the first line offers
// -1, the system's default printer, named. With none, and the print service
// not answering, two lines say so and what to do instead.
void drawInstalledPrinters(platform::TwipsSurface& surface, const InstalledPrinters& printers,
                           double fontSize);

class Form12 : public ui::FormBase {
    Q_OBJECT
public:
    Form12();

    QLabel* Label1 = nullptr;             // what the list is for
    ui::ScreenSurface* Surface = nullptr; // the window's own drawing
    QPushButton* Command1 = nullptr;      // "&OK"

    void Form_Load() override;
    // Clears the window and draws the installed printers afresh, in the
    // screen listings' font size (SPrintSize).
    void drawPrinterList();
    // Enables the Printing 2 page again and unloads this window.
    void Command1_Click();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ui::WindowKeys* keys_ = nullptr;
};

} // namespace bv::startup
