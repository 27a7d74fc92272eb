#include "startup/listing_page_ui.h"

#include "core/state.h"
#include "platform/window_manager_ui.h"
#include "registers/customer_register_ui.h"
#include "registers/suppliers_register_ui.h"
#include "reports/sales_reports_ui.h"
#include "sales/sales_screen_ui.h"
#include "startup/maintenance_hub_ui.h"
#include "stock/stock_window_ui.h"
#include "stock/ticket_writer_ui.h"
#include "ui/conventions_ui.h"
#include "ui/screen_surface_ui.h"
#include "ui/window_support_ui.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>

namespace bv::startup {

using ui::Forms;

namespace {

// A register that drew a report: enabled and shown again over the sales
// screen, its number box with the focus and its text selected, so that the
// operator can type the next number over it. The focus goes after the
// register's own activation, which would put it on its default button.
template <class Register> void backToRegister() {
    auto& reg = Forms::get<Register>();
    reg.setEnabled(true);
    Forms::show<sales::Form1>();
    Forms::show(reg);
    QLineEdit* box = reg.Text6;
    QMetaObject::invokeMethod(
        box,
        [box] {
            box->setFocus();
            box->selectAll();
        },
        Qt::QueuedConnection);
}

} // namespace

Form61::Form61() {
    setWindowTitle(QStringLiteral("Sales Table"));
    // Full screen, without control box or size buttons, and kept out of the
    // task bar: Close is the way back. An ordinary window, as the sales
    // screen is: a window manager may keep a tool window to its own size
    // and refuse it the whole screen.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ui::setTwipsGeometry(this, 0, 0, 9480, 6525);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    setPalette(white);
    setAutoFillBackground(true);

    Surface = new ui::ScreenSurface(this);
    Surface->setObjectName(QStringLiteral("Surface"));

    Command1 = new QPushButton(QStringLiteral("Close"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    ui::setTwipsGeometry(Command1, 8160, 6000, 1215, 420);
    connect(Command1, &QPushButton::clicked, this, &Form61::Command1_Click);
    placeControls();

    keys_ = new ui::WindowKeys(this);
    keys_->setDefaultButton(Command1);
}

Form61::~Form61() = default;

platform::TwipsSurface& Form61::surface() {
    return *Surface;
}

void Form61::Form_Load() {
    ui::ScaleFormToScreen(this);
}

void Form61::showPage() {
    setWindowState(Qt::WindowFullScreen);
    Forms::show(*this);
}

double Form61::twipsPerPixel() const {
    return Surface->twipsPerPixel();
}

double Form61::currentX() const {
    return ScaleMode == Unit::Pixels ? Surface->CurrentX / twipsPerPixel() : Surface->CurrentX;
}

double Form61::currentY() const {
    return ScaleMode == Unit::Pixels ? Surface->CurrentY / twipsPerPixel() : Surface->CurrentY;
}

void Form61::setCurrentX(double x) {
    Surface->CurrentX = ScaleMode == Unit::Pixels ? x * twipsPerPixel() : x;
}

void Form61::setCurrentY(double y) {
    Surface->CurrentY = ScaleMode == Unit::Pixels ? y * twipsPerPixel() : y;
}

platform::ListingPager Form61::pager(std::function<bool()> ask) {
    return platform::ListingPager(*Surface, core::state().settings.PreviewPageHeight,
                                  std::move(ask), twipsPerPixel());
}

void Form61::placeControls() {
    // The page takes the whole window; Close keeps to the bottom right
    // corner whatever the screen.
    Surface->setGeometry(rect());
    const int margin = Command1->height() / 4;
    Command1->move(width() - Command1->width() - margin, height() - Command1->height() - margin);
    Command1->raise();
}

void Form61::resizeEvent(QResizeEvent* event) {
    FormBase::resizeEvent(event);
    placeControls();
    ui::resizeHandshake();
}

void Form61::changeEvent(QEvent* event) {
    FormBase::changeEvent(event);
    // The page is full screen whenever it is up. Hidden and shown again at
    // once, it can reach the window manager before the manager is done
    // withdrawing it, and be taken back without its states (full screen, out
    // of the task bar): they are asked for again, now that the manager has
    // the page.
    const Qt::WindowStates lost = Qt::WindowFullScreen | Qt::WindowMinimized;
    if (event->type() == QEvent::WindowStateChange && event->spontaneous() && isVisible() &&
        !(windowState() & lost))
        QMetaObject::invokeMethod(
            this,
            [this, lost] {
                if (!isVisible() || (windowState() & lost)) return;
                platform::setTaskbarHint(*this, false);
                setWindowState(windowState() | Qt::WindowFullScreen);
            },
            Qt::QueuedConnection);
}

void Form61::closeEvent(QCloseEvent* event) {
    if (!ui::refuseWindowSystemClose(event)) FormBase::closeEvent(event);
}

void Form61::Command1_Click() {
    returnToCaller();
    // The drawing goes with the page.
    Forms::unload(*this);
}

void Form61::returnToCaller() {
    core::ProgramFlags& f = core::flags();
    if (f.StockReportPreview) {
        Forms::show<sales::Form1>();
        Forms::show<Form14>();
        Forms::show<stock::Form60>().requerySelection();
        f.StockReportPreview = false;
    } else if (f.TicketWriterOpen) {
        Forms::get<stock::Form9>().backFromPreview();
    } else if (f.PreviewFromCustomerRegister) {
        backToRegister<registers::Form11>();
    } else if (f.PreviewFromSupplierRegister) {
        backToRegister<registers::Form99>();
    } else {
        Forms::show<sales::Form1>();
        Forms::show<Form14>();
        // The reports window is one class in both forms: hidden behind the
        // listing, it comes back as it was; made afresh, it takes the form
        // ReportsUseCrystal names.
        Forms::show<reports::Form16>();
    }
}

} // namespace bv::startup
