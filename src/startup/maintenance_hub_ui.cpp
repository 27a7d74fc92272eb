#include "startup/maintenance_hub_ui.h"

#include "core/state.h"
#include "core/till_interlock.h"
#include "data/data_files.h"
#include "platform/recordset.h"
#include "sales/item_grid.h"
#include "sales/sales_screen_ui.h"
#include "settings/conventions.h"
#include "settings/settings_store.h"
#include "startup/log_in_ui.h"
#include "startup/users_ui.h"
#include "ui/conventions_ui.h"
#include "ui/tool_pictures_ui.h"
#include "ui/window_support_ui.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace bv::startup {

using ui::Forms;

namespace {

const QString kPriceA = QStringLiteral("Price A");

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

    auto* top = new QLabel(
        QStringLiteral("The Admin password is needed to access Preferences, Balances, to reset "
                       "Serial No and to trash Stock Database. Other items may also require "
                       "password access, depending on the options selected under Preferences. "
                       "Function HotKeys are shown [F9]; [F12] etc."),
        this);
    top->setWordWrap(true);
    ui::setTwipsGeometry(top, 120, 120, 7785, 735);

    Image6 = new ui::ToolIcon(this);
    Image6->setObjectName(QStringLiteral("Image6"));
    ui::setTwipsGeometry(Image6, 120, 1020, 495, 495);
    Image6->setScaledContents(true);
    Image6->setFrameShape(QFrame::Panel);
    Image6->setFrameShadow(QFrame::Raised);
    Image6->setPixmap(ui::toolPicture(ui::ToolPicture::LogIn, 48, true));
    connect(Image6, &ui::ToolIcon::clicked, this, &Form14::Image6_Click);
    auto* usersLabel = new QLabel(QStringLiteral("User Names and Passwords"), this);
    usersLabel->setWordWrap(true);
    ui::setTwipsGeometry(usersLabel, 720, 1080, 1800, 435);

    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    Combo1->addItems(priceGroups());
    ui::setTwipsGeometry(Combo1, 120, 3480, 2055, 315);
    connect(Combo1, &QComboBox::currentTextChanged, this, &Form14::priceGroupEdited);

    auto* note = new QLabel(QStringLiteral("The current Price Group may be changed here or in the "
                                           "Customer Register."),
                            this);
    note->setWordWrap(true);
    ui::setTwipsGeometry(note, 2280, 3420, 3960, 495);

    Command1 = new QPushButton(QStringLiteral("&Close"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    ui::setTwipsGeometry(Command1, 6600, 3960, 1215, 495);
    connect(Command1, &QPushButton::clicked, this, &Form14::Command1_Click);

    keys_ = new ui::WindowKeys(this);
    keys_->setDefaultButton(Command1);
}

Form14::~Form14() = default;

void Form14::Form_Load() {
    ui::ScaleFormToScreen(this);
    setFixedSize(size());

    data::LocalPaths paths;
    QString pathsError;
    try {
        // The store's copy: it carries the start screen's Remote or Local
        // answer, which is not written to the record until the Networking
        // page is saved.
        paths = settings::settings().localPaths();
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

    // Without a first stock row there is nowhere to keep a level: the box
    // shows the level an empty one reads as, and nothing is written.
    if (Data2 && !Data2->eof()) {
        Data2->moveFirst();
        loadedPriceGroup_ = Data2->text(QStringLiteral("PriceGroup"));
        stockRowLoaded_ = true;
    } else {
        loadedPriceGroup_ = kPriceA;
    }
    {
        const QSignalBlocker block(Combo1);
        Combo1->setCurrentText(loadedPriceGroup_);
    }
    priceGroupEdited(Combo1->currentText());

    if (const QScreen* s = screen()) {
        const QRect area = s->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

void Form14::Form_Activate() {
    Command1->setFocus();
}

void Form14::priceGroupEdited(const QString& text) {
    // The grid and the other readers take the level from the run's state; an
    // empty level sells at Price A.
    core::state().CurrentPriceGroup = text.isEmpty() ? kPriceA : text;
}

data::MultiUserInterlock& Form14::interlock() {
    if (!Data1)
        throw platform::DbError(Data1Error.isEmpty()
                                    ? QStringLiteral("The shared record (Global) is not open.")
                                    : Data1Error);
    return core::tillInterlock(Data1);
}

void Form14::Form_Unload() {
    if (!stockRowLoaded_ || !Data2 || Combo1->currentText() == loadedPriceGroup_) return;
    try {
        Data2->moveFirst();
        Data2->edit();
        Data2->setField(QStringLiteral("PriceGroup"), Combo1->currentText());
        Data2->update();
    } catch (const platform::DbError& e) {
        // The level stays in force for this run (the run's state holds it);
        // only its keeping for the next start is lost, and the owner is told.
        Data2->cancelUpdate();
        platform::MsgBox(QStringLiteral("The price level could not be stored with the stock "
                                        "database.\n\n") +
                             e.message(),
                         platform::MsgIcon::Warning, QStringLiteral("Maintenance"));
    }
}

void Form14::Image6_Click() {
    if (settings::settings().flag(QStringLiteral("UserSetup")) &&
        !settings::adminGate(QStringLiteral("Enter Administrator Password to access User Names and "
                                            "Passwords."),
                             QStringLiteral("User Names and Passwords"),
                             settings::RefusalForm::Standard,
                             settings::settings().text(QStringLiteral("AdminPW"))))
        return;
    try {
        showUserSetup();
    } catch (const platform::DbError&) {
        platform::MsgBox(QStringLiteral("err"), platform::MsgIcon::None, QStringLiteral("Brevant"));
    }
}

void Form14::Command1_Click() {
    // Every step goes ahead whatever the one before did: the log-in window
    // must always come back.
    if (Combo1->currentText().isEmpty()) Combo1->setCurrentText(kPriceA);
    if (Forms::exists<sales::Form1>()) Forms::get<sales::Form1>().LoadSelectedTable();
    Forms::show<startup::Form7>();
    Forms::unload(*this);
}

} // namespace bv::startup
