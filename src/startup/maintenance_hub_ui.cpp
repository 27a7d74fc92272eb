#include "startup/maintenance_hub_ui.h"

#include "checkout/till_balance_ui.h"
#include "core/state.h"
#include "core/till_interlock.h"
#include "data/data_files.h"
#include "data/stock_table.h"
#include "platform/recordset.h"
#include "platform/report_engine.h"
#include "platform/seams.h"
#include "registers/customer_register_ui.h"
#include "registers/suppliers_register_ui.h"
#include "reports/sales_reports_ui.h"
#include "sales/group_titles_ui.h"
#include "sales/item_grid.h"
#include "sales/sales_screen_ui.h"
#include "settings/conventions.h"
#include "settings/settings_store.h"
#include "startup/log_in_ui.h"
#include "startup/prefs_pages_ui.h"
#include "startup/users_ui.h"
#include "stock/stock_window_ui.h"
#include "ui/conventions_ui.h"
#include "ui/tool_pictures_ui.h"
#include "ui/window_support_ui.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace bv::startup {

using platform::MsgIcon;
using ui::Forms;

namespace {

const QString kPriceA = QStringLiteral("Price A");

settings::SettingsStore& store() {
    return settings::settings();
}

bool localNetwork() {
    return store().flag(QStringLiteral("LocalNetwork"));
}

// The items' pictures, drawn on a 32 x 32 grid in the manner of the tool
// pictures; the items that share a tool's meaning use the tool's picture.
QPixmap hubPicture(HubItem item, int size) {
    switch (item) {
    case HubItem::TillBalance:
        return ui::toolPicture(ui::ToolPicture::Drawer, size, true);
    case HubItem::UserSetup:
        return ui::toolPicture(ui::ToolPicture::LogIn, size, true);
    case HubItem::StockDatabase:
        return ui::toolPicture(ui::ToolPicture::InventoryList, size, true);
    case HubItem::Preferences:
        return ui::toolPicture(ui::ToolPicture::Maintenance, size, true);
    default:
        break;
    }
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    const QColor ink(0, 0, 128);
    const QColor fill(90, 140, 220);
    p.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    switch (item) {
    case HubItem::ResetSerial: { // a counter's window of digits
        p.drawRoundedRect(QRectF(3, 8, 26, 16), 3, 3);
        QFont f = p.font();
        f.setPixelSize(11);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(3, 8, 26, 16), Qt::AlignCenter, QStringLiteral("123"));
        break;
    }
    case HubItem::Reports: // a page with a bar chart
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6, 3, 20, 26));
        p.setBrush(fill);
        p.drawRect(QRectF(10, 18, 3, 7));
        p.drawRect(QRectF(15, 12, 3, 13));
        p.drawRect(QRectF(20, 15, 3, 10));
        break;
    case HubItem::Customers: // a person
        p.drawEllipse(QRectF(11, 3, 10, 10));
        p.drawRoundedRect(QRectF(6, 15, 20, 14), 6, 6);
        break;
    case HubItem::GroupTitles: // four labelled groups
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c)
                p.drawRoundedRect(QRectF(4 + 13 * c, 4 + 13 * r, 11, 11), 2, 2);
        break;
    case HubItem::Suppliers: // a delivery van
        p.drawRect(QRectF(2, 9, 17, 13));
        p.drawRect(QRectF(19, 13, 10, 9));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(5, 20, 7, 7));
        p.drawEllipse(QRectF(20, 20, 7, 7));
        break;
    case HubItem::TrashStock: { // a bin, red for danger
        const QColor red(190, 0, 0);
        p.setPen(QPen(red, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(240, 120, 120));
        p.drawRect(QRectF(8, 9, 16, 20));
        p.drawLine(QPointF(5, 7), QPointF(27, 7));
        p.drawLine(QPointF(13, 4), QPointF(19, 4));
        p.drawLine(QPointF(13, 13), QPointF(13, 25));
        p.drawLine(QPointF(19, 13), QPointF(19, 25));
        break;
    }
    default:
        break;
    }
    return pm;
}

struct ItemPlace {
    HubItem item;
    const char* icon;
    const char* caption;
    int left;
    int top;
};

// Two columns of five, the registers and the stock beside each other.
constexpr int kLeftColumn = 120;
constexpr int kRightColumn = 4080;
const ItemPlace kPlaces[] = {
    {HubItem::TillBalance, "Image2", "Float and Till Balance", kLeftColumn, 960},
    {HubItem::UserSetup, "Image6", "User Names and Passwords", kLeftColumn, 1440},
    {HubItem::ResetSerial, "Image3", "Reset Serial No", kLeftColumn, 1920},
    {HubItem::Reports, "Image9", "Reports [F9]", kLeftColumn, 2400},
    {HubItem::Customers, "Image4", "Cus&tomer  and Debtors Registers [F10]", kLeftColumn, 2880},
    {HubItem::StockDatabase, "Image5", "Inventory Database and Barcode Printer/Ticket Writer [F11]",
     kRightColumn, 960},
    {HubItem::GroupTitles, "Image12", "Groups (alternative access)", kRightColumn, 1440},
    {HubItem::Suppliers, "Image7", "Suppliers Register and Purchase Orders [F12]", kRightColumn,
     1920},
    {HubItem::TrashStock, "Image1", "Trash Stock Database", kRightColumn, 2400},
    {HubItem::Preferences, "Image14", "Preferences [F4]", kRightColumn, 2880},
};

} // namespace

const QStringList& Form14::priceGroups() {
    // The grid's levels: a level the hub offers is one the grid can price.
    static const QStringList list = sales::priceLevelNames();
    return list;
}

Form14::Form14() {
    setWindowTitle(QStringLiteral("Maintenance"));
    // A fixed tool window without control box or size buttons, kept out of
    // the task bar: Close is the way out.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    ui::setTwipsGeometry(this, 0, 0, 8025, 4635);
    // The design's own font, so that the scaled texts keep their proportions.
    setFont(ui::designFont());

    auto* top = new QLabel(
        QStringLiteral("The Admin password is needed to access Preferences, Balances, to reset "
                       "Serial No and to trash Stock Database. Other items may also require "
                       "password access, depending on the options selected under Preferences. "
                       "Function HotKeys are shown [F9]; [F12] etc."),
        this);
    top->setWordWrap(true);
    ui::setTwipsGeometry(top, 120, 120, 7785, 735);

    for (const ItemPlace& place : kPlaces) {
        auto* icon = new ui::ToolIcon(this);
        icon->setObjectName(QLatin1String(place.icon));
        ui::setTwipsGeometry(icon, place.left, place.top, 435, 435);
        icon->setScaledContents(true);
        icon->setFrameShape(QFrame::Panel);
        icon->setFrameShadow(QFrame::Raised);
        icon->setPixmap(hubPicture(place.item, 48));
        const HubItem item = place.item;
        connect(icon, &ui::ToolIcon::clicked, this, [this, item] { run(item); });
        // The label shows its caption as the design has it; its "&" marks no
        // access key of the window, the item's function key is its key.
        auto* caption = new QLabel(QString::fromUtf8(place.caption).remove(QLatin1Char('&')), this);
        caption->setWordWrap(true);
        ui::setTwipsGeometry(caption, place.left + 555, place.top, 3300, 435);
        items_.emplace_back(icon, caption);
    }
    Image2 = icon(HubItem::TillBalance);
    Image6 = icon(HubItem::UserSetup);
    Image3 = icon(HubItem::ResetSerial);
    Image9 = icon(HubItem::Reports);
    Image4 = icon(HubItem::Customers);
    Image5 = icon(HubItem::StockDatabase);
    Image12 = icon(HubItem::GroupTitles);
    Image7 = icon(HubItem::Suppliers);
    Image1 = icon(HubItem::TrashStock);
    Image14 = icon(HubItem::Preferences);

    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->addItems(priceGroups());
    ui::setTwipsGeometry(Combo1, 120, 3600, 2055, 315);
    connect(Combo1, &QComboBox::currentTextChanged, this, &Form14::priceGroupEdited);
    connect(Combo1->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { commitPriceLevel(true); });

    auto* note = new QLabel(QStringLiteral("The current Price Group may be changed here or in the "
                                           "Customer Register."),
                            this);
    note->setWordWrap(true);
    ui::setTwipsGeometry(note, 2280, 3540, 3960, 495);

    Command1 = new QPushButton(QStringLiteral("&Close"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    ui::setTwipsGeometry(Command1, 6600, 3960, 1215, 495);
    connect(Command1, &QPushButton::clicked, this, &Form14::Command1_Click);

    keys_ = new ui::WindowKeys(this);
    keys_->setDefaultButton(Command1);
    keys_->setHotKeys([this](int key) { return Form_KeyDown(key); });
}

Form14::~Form14() = default;

ui::ToolIcon* Form14::icon(HubItem item) const {
    return items_.at(static_cast<size_t>(item)).first;
}

QLabel* Form14::label(HubItem item) const {
    return items_.at(static_cast<size_t>(item)).second;
}

void Form14::Form_Load() {
    ui::ScaleFormToScreen(this);
    setFixedSize(size());

    data::LocalPaths paths;
    QString pathsError;
    try {
        // The store's copy: it carries the start screen's Remote or Local
        // answer, which is not written to the record until the Networking
        // page is saved.
        paths = store().localPaths();
    } catch (const platform::DbError& e) {
        pathsError = e.message();
    }

    if (!pathsError.isEmpty()) {
        Data1Error = Data2Error = pathsError;
    } else {
        try {
            Data1 = data::openDataFile(data::MovableFile::Prefs, paths);
        } catch (const platform::DbError& e) {
            Data1Error = e.message();
        }
        try {
            // The first row alone: the whole table of a shop's stock would
            // be read into memory at every start for one field.
            Data2 = std::make_unique<platform::Recordset>(
                data::openDataFile(data::MovableFile::Stock, paths), QStringLiteral("Table1"),
                QStringLiteral("ID = (SELECT MIN(ID) FROM Table1)"), platform::Params{},
                QStringLiteral("ID"));
        } catch (const platform::DbError& e) {
            Data2Error = e.message();
        }
    }

    // A level that is not one of the four, or none at all (an empty table),
    // sells at Price A, and the box says so.
    QString stored;
    if (Data2) {
        try {
            stored = data::storedPriceLevel(Data2->database());
        } catch (const platform::DbError& e) {
            Data2Error = e.message();
        }
    }
    loadedPriceGroup_ = priceLevelInForce(stored);
    {
        const QSignalBlocker block(Combo1);
        Combo1->setCurrentText(loadedPriceGroup_);
    }
    core::state().CurrentPriceGroup = loadedPriceGroup_;

    if (const QScreen* s = screen()) {
        const QRect area = s->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

void Form14::Form_Activate() {
    Command1->setFocus();
}

void Form14::priceGroupEdited(const QString& text) {
    // A level chosen from the list, or set by the customer register, is in
    // force at once; a text being typed is judged when the box is left.
    if (priceGroups().contains(text)) core::state().CurrentPriceGroup = text;
}

void Form14::commitPriceLevel(bool beep) {
    const PriceLevelEntry entry =
        enterPriceLevel(Combo1->currentText(), core::state().CurrentPriceGroup);
    if (entry.refused && beep) platform::beep();
    if (Combo1->currentText() != entry.level) {
        const QSignalBlocker block(Combo1);
        Combo1->setCurrentText(entry.level);
    }
    core::state().CurrentPriceGroup = entry.level;
}

data::MultiUserInterlock& Form14::interlock() {
    if (!Data1)
        throw platform::DbError(Data1Error.isEmpty()
                                    ? QStringLiteral("The shared record (Global) is not open.")
                                    : Data1Error);
    return core::tillInterlock(Data1);
}

void Form14::Form_Unload() {
    commitPriceLevel(false);
    if (!Data2) return;
    const QString level = core::state().CurrentPriceGroup;
    try {
        platform::Database& stock = Data2->database();
        // A first row added since a trash takes the level too.
        const bool rehome = !data::firstRowHoldsPriceLevel(stock) &&
                            stock.scalar(QStringLiteral("SELECT COUNT(*) FROM Table1")).toInt();
        if (level != loadedPriceGroup_ || rehome) data::writePriceLevel(stock, level);
    } catch (const platform::DbError& e) {
        // The level stays in force for this run (the run's state holds it);
        // only its keeping for the next start is lost, and the owner is told.
        platform::MsgBox(QStringLiteral("The price level could not be stored with the stock "
                                        "database.\n\n") +
                             e.message(),
                         MsgIcon::Warning, QStringLiteral("Maintenance"));
    }
}

bool Form14::allowed(HubItem item) {
    if (!hubItemAsks(item, [](const QString& name) { return store().flag(name); })) return true;
    const HubGate gate = *hubGate(item);
    return settings::adminGate(gate.prompt, gate.title, gate.refusal,
                               store().text(QStringLiteral("AdminPW")));
}

void Form14::run(HubItem item) {
    switch (item) {
    case HubItem::TillBalance:
        return Image2_Click();
    case HubItem::UserSetup:
        return Image6_Click();
    case HubItem::ResetSerial:
        return Image3_Click();
    case HubItem::Reports:
        return Image9_Click();
    case HubItem::Customers:
        return Image4_Click();
    case HubItem::StockDatabase:
        return Image5_Click();
    case HubItem::GroupTitles:
        return Image12_Click();
    case HubItem::Suppliers:
        return Image7_Click();
    case HubItem::TrashStock:
        return Image1_Click();
    case HubItem::Preferences:
        return Image14_Click();
    }
}

bool Form14::Form_KeyDown(int key) {
    switch (key) {
    case Qt::Key_F4:
        Image14_Click();
        return true;
    case Qt::Key_F9:
        Image9_Click();
        return true;
    case Qt::Key_F10:
        Image4_Click();
        return true;
    case Qt::Key_F11:
        Image5_Click();
        return true;
    case Qt::Key_F12:
        Image7_Click();
        return true;
    default:
        return false;
    }
}

// ------------------------------------------------------------------ items

void Form14::Image2_Click() {
    // Set before the gate: the Till Balance's OK goes to the log-in window
    // whether or not the balances were opened from here.
    core::state().session.TillBalanceShown = true;
    if (!allowed(HubItem::TillBalance)) return;
    // Opened from here, OK never trashes the sales records.
    auto& balance = Forms::get<checkout::Form18>();
    balance.allowClearDailySales(false);
    Forms::show(balance);
    Forms::hide(*this);
}

void Form14::Image6_Click() {
    if (!allowed(HubItem::UserSetup)) return;
    try {
        showUserSetup();
    } catch (const platform::DbError&) {
        platform::MsgBox(QStringLiteral("err"), MsgIcon::None, QStringLiteral("Brevant"));
    }
}

void Form14::Image3_Click() {
    if (!allowed(HubItem::ResetSerial)) return;
    const platform::InputBoxResult answer = platform::InputBox(startNumberBox());
    const std::optional<qint64> number =
        answer.accepted ? parseStartNumber(answer.text) : std::nullopt;
    if (!number) {
        platform::MsgBox(integerRequiredBox());
        return;
    }
    try {
        resetSerialCounter(interlock(), *number);
    } catch (const platform::DbError& e) {
        platform::MsgBox(resetFailedBox(e.message()));
    }
}

void Form14::Image9_Click() {
    if (!allowed(HubItem::Reports)) return;
    // With a report engine installed the window is made with its buttons;
    // without one (this system has none) the plain window is the fallback.
    // The listing page's Close reads the flag to make the same window again.
    core::flags().ReportsUseCrystal = platform::reportEngine().available();
    // Every opening starts from the window's defaults.
    Forms::unload<reports::Form16>();
    Forms::show<reports::Form16>();
    setEnabled(false);
}

void Form14::Image4_Click() {
    if (localNetwork())
        platform::MsgBox(QStringLiteral("To avoid data conflicts, it is recommended that editing "
                                        "and updating of the Customer Database be avoided when "
                                        "Brevant is being used concurrently by others."),
                         MsgIcon::Information, QStringLiteral("Avoiding Conflicts"));
    setEnabled(false);
    registers::openCustomerRegister(registers::RegisterOpener::Maintenance);
}

void Form14::Image5_Click() {
    if (Forms::get<sales::Form2>().title(1).isEmpty()) {
        platform::MsgBox(QStringLiteral("You have not assigned any inventory Groups. Please "
                                        "complete at least one Group prior to accessing the "
                                        "Inventory form."),
                         MsgIcon::Warning, QStringLiteral("No Groups Entered"));
        Image12_Click();
        return;
    }
    if (localNetwork())
        platform::MsgBox(QStringLiteral("To avoid data conflicts, it is recommended that editing "
                                        "and updating of the Inventory Database be avoided when "
                                        "Brevant is being used concurrently by others."),
                         MsgIcon::Information, QStringLiteral("Avoiding Conflicts"));
    if (!allowed(HubItem::StockDatabase)) return;
    auto& stockWindow = Forms::show<stock::Form60>();
    stockWindow.requerySelection();
    // Its first activation locks its entry fields.
    core::flags().StockFormPrepared = false;
    setEnabled(false);
    if (Forms::exists<sales::Form1>()) Forms::get<sales::Form1>().setEnabled(false);
}

void Form14::Image12_Click() {
    if (!allowed(HubItem::GroupTitles)) return;
    Forms::show<sales::Form2>();
    Forms::hide(*this);
}

void Form14::Image7_Click() {
    setEnabled(false);
    Forms::show<registers::Form99>();
}

platform::Database* Form14::stockFile(QString* error) {
    if (Data2) return &Data2->database();
    try {
        // Opened again, so that the operator hears why it cannot be.
        Data2 = std::make_unique<platform::Recordset>(
            data::openDataFile(data::MovableFile::Stock, store().localPaths()),
            QStringLiteral("Table1"), QStringLiteral("ID = (SELECT MIN(ID) FROM Table1)"),
            platform::Params{}, QStringLiteral("ID"));
        return &Data2->database();
    } catch (const platform::DbError& e) {
        *error = e.message();
        return nullptr;
    }
}

void Form14::Image1_Click() {
    if (!allowed(HubItem::TrashStock)) return;
    if (!platform::AskYesNo(QStringLiteral("Are you sure you wish to DESTROY ALL Stock database "
                                           "records? Please note that you can NOT recover trashed "
                                           "records, so it may be prudent to back up your "
                                           "stocklist (Stock.mdb) prior."),
                            QStringLiteral("Trash All Stock Records?"), MsgIcon::Critical, true)) {
        platform::MsgBox(QStringLiteral("Request cancelled - all records remain."),
                         MsgIcon::Information, QStringLiteral("Request Cancelled"));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    repaint();
    data::StockTrashResult result;
    QString error;
    if (platform::Database* stock = stockFile(&error)) {
        try {
            result = data::trashAllStock(*stock, interlock());
            Data2->requery();
        } catch (const platform::DbError& e) {
            result.outcome = data::StockTrash::Failed;
            result.error = e.message();
        }
    } else {
        result.error = error;
    }
    QApplication::restoreOverrideCursor();
    if (Forms::exists<sales::Form1>()) Forms::get<sales::Form1>().LoadSelectedTable();
    // A stock window left loaded shows the emptied table, not rows that are gone.
    if (Forms::exists<stock::Form60>()) Forms::get<stock::Form60>().requerySelection();

    switch (result.outcome) {
    case data::StockTrash::Cleared:
        platform::MsgBox(QStringLiteral("All records cleared from database, ready for new "
                                        "stocklist. If you wish to assign alternative Group "
                                        "Titles, this may be done now or at some later time."),
                         MsgIcon::Information, QStringLiteral("Database Cleared"));
        break;
    case data::StockTrash::LockBusy:
        platform::MsgBox(QStringLiteral("The stock database is being updated by another till, "
                                        "so no records were trashed: all records remain. Try "
                                        "again when the other till has finished."),
                         MsgIcon::Warning, QStringLiteral("Stock Database Busy"));
        break;
    case data::StockTrash::RecordsRemain:
        platform::MsgBox(QStringLiteral("%1 stock records remain in the database: they could "
                                        "not all be trashed.")
                             .arg(result.remaining),
                         MsgIcon::Warning, QStringLiteral("Records Remain"));
        break;
    case data::StockTrash::Failed:
        platform::MsgBox(QStringLiteral("The stock records could not be trashed: all records "
                                        "remain.\n\n") +
                             result.error,
                         MsgIcon::Warning, QStringLiteral("Trash Stock Database"));
        break;
    }
}

void Form14::Image14_Click() {
    if (!allowed(HubItem::Preferences)) return;
    try {
        // The pages' OK comes back to the hub: PrefsFromLogin is not set.
        enterPreferences();
        setEnabled(false);
    } catch (const platform::DbError&) {
        platform::MsgBox(QStringLiteral("Access Error!"), MsgIcon::None, QStringLiteral("Brevant"));
    }
}

// ------------------------------------------------------------------ close

void Form14::Command1_Click() {
    // Every step goes ahead whatever the one before did: the log-in window
    // must always come back.
    commitPriceLevel(true);
    if (Forms::exists<sales::Form1>()) {
        auto& screen = Forms::get<sales::Form1>();
        sales::bindPriceColumns(screen.Columns, core::state().CurrentPriceGroup);
        screen.LoadSelectedTable();
    }
    Forms::show<startup::Form7>();
    Forms::unload(*this);
}

void Form14::resizeEvent(QResizeEvent* event) {
    FormBase::resizeEvent(event);
    ui::resizeHandshake();
}

void Form14::closeEvent(QCloseEvent* event) {
    // No control box: Close is the way out, and it brings the log-in back.
    if (!ui::refuseWindowSystemClose(event)) FormBase::closeEvent(event);
}

} // namespace bv::startup
