#include "sales/group_titles_ui.h"

#include "core/flags.h"
#include "core/state.h"
#include "platform/dialogs.h"
#include "sales/group_titles.h"
#include "sales/sales_screen_ui.h"
#include "startup/maintenance_hub_ui.h"
#include "stock/stock_window_ui.h"
#include "ui/conventions_ui.h"
#include "ui/tool_pictures_ui.h"
#include "ui/window_support_ui.h"

#include <QCloseEvent>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace bv::sales {

using platform::MsgBox;
using platform::MsgIcon;
using ui::Forms;

namespace {

constexpr int kTitleLimit = 50;

} // namespace

Form2::Form2() {
    setWindowTitle(QStringLiteral("Inventory Group Titles"));
    // A fixed tool window without control box or window buttons: OK is the
    // only way out, and leaving saves.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // Centred on the design canvas, so that it stays on the screen once
    // scaled; the design's own font, so that the scaled texts keep their
    // proportions.
    ui::setTwipsGeometry(this, 360, 1320, 8880, 4560);
    QFont font = ui::designFont();
    setFont(font);

    auto* top = new QLabel(QStringLiteral("All items entered below must appear as Groups in your "
                                          "Inventory database. Enter in Column order starting top "
                                          "left."),
                           this);
    top->setWordWrap(true);
    ui::setTwipsGeometry(top, 120, 120, 8640, 495);

    for (int n = 1; n <= kTitles; ++n) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QStringLiteral("Text%1").arg(n));
        // Column by column: 1 to 5 down the first, 6 to 10 down the second...
        const int col = (n - 1) / 5;
        const int row = (n - 1) % 5;
        ui::setTwipsGeometry(b, 120 + 2160 * col, 720 + 480 * row, 2040, 375);
        ui::attachSelectAll(b);
        ui::attachLengthCheck(b, kTitleLimit);
        boxes_[static_cast<size_t>(n - 1)] = b;
    }

    auto* note = new QLabel(QStringLiteral("Note: If your computer is networked, these Groups are "
                                           "set Globally - ie: Groups are maintained only through "
                                           "the server assigned under Preferences."),
                            this);
    note->setWordWrap(true);
    ui::setTwipsGeometry(note, 120, 3180, 8640, 495);

    Image1 = new ui::ToolIcon(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    ui::setTwipsGeometry(Image1, 120, 3840, 495, 495);
    Image1->setPixmap(ui::toolPicture(ui::ToolPicture::Help, 31, true));
    connect(Image1, &ui::ToolIcon::clicked, this, &Form2::Image1_Click);

    Command1 = new QPushButton(QStringLiteral("&OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    ui::setTwipsGeometry(Command1, 7545, 3840, 1215, 495);
    connect(Command1, &QPushButton::clicked, this, &Form2::Command1_Click);

    keys_ = new ui::WindowKeys(this);
    keys_->setDefaultButton(Command1);
}

Form2::~Form2() = default;

QLineEdit* Form2::Text(int n) const {
    return boxes_.at(static_cast<size_t>(n - 1));
}

QString Form2::title(int n) const {
    return Text(n)->text();
}

QStringList Form2::titles() const {
    QStringList out;
    for (auto* b : boxes_)
        out << b->text();
    return out;
}

void Form2::Form_Load() {
    ui::ScaleFormToScreen(this);
    setFixedSize(size());
    try {
        store_ = std::make_unique<GroupTitleStore>(openGlobalPrefs());
    } catch (const platform::DbError& e) {
        // The boxes stay empty, and a save writes only what is typed into
        // them, so titles this window never saw are not blanked; the
        // operator is told why the group buttons have no titles.
        store_ = std::make_unique<GroupTitleStore>();
        MsgBox(QStringLiteral("The inventory group titles cannot be read, so the groups show no "
                              "titles.\n\n") +
                   e.message(),
               MsgIcon::Warning, QStringLiteral("Inventory Group Titles"));
    }
    const QStringList t = store_->titles();
    for (int n = 1; n <= kTitles && n <= t.size(); ++n)
        Text(n)->setText(t[n - 1]);
}

void Form2::Form_Activate() {
    Image1->setVisible(core::state().settings.AssistMessages);
}

bool Form2::saveTitles(platform::MsgBoxRequest* refusal) {
    try {
        store_->save(titles());
    } catch (const platform::DbError& e) {
        if (!refusal) return false;
        if (e.tooLong()) {
            *refusal = settings::tooLongBox(e.limit());
        } else {
            // Every other failure of OK has its own text; the engine's words,
            // which name the file, follow it.
            refusal->text = QStringLiteral("Your entry text(s) appears to be too long (refer "
                                           "Help). Please retry.\n\n") +
                            e.message();
            refusal->title = QStringLiteral("Entry Error");
            refusal->icon = MsgIcon::Information;
        }
        return false;
    }
    return true;
}

bool Form2::closeStore() {
    if (!saveTitles()) return false;
    Forms::unload(*this);
    return true;
}

void Form2::Form_Unload() {
    // Titles still unsaved when the program unloads the window go in now;
    // there is nobody left to tell of a failure.
    if (store_->titles() != titles()) saveTitles();
}

void Form2::closeEvent(QCloseEvent* event) {
    // No control box: OK is the only way out, so a close from the window
    // system (Alt+F4) is refused. The program's own close goes ahead.
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    FormBase::closeEvent(event);
}

void Form2::resizeEvent(QResizeEvent* event) {
    FormBase::resizeEvent(event);
    ui::resizeHandshake();
}

void Form2::MenuCaptions() {
    Form1& f1 = Forms::get<Form1>();
    for (int n = 1; n <= kTitles; ++n)
        f1.groupButton(n)->setText(ui::escapeAmpersands(title(n)));
    f1.groupButton(1)->setFocus();
    closeStore();
}

void Form2::Command1_Click() {
    // Enter presses OK from inside a box without leaving it, so that box's
    // own check has not run yet. A click on OK left the box first, and its
    // check has warned already: the recheck knows that OK's press caused it.
    if (!ui::recheckLengths(this, Command1)) return;
    if (core::state().settings.AssistMessages)
        MsgBox(QStringLiteral("If you have changed any existing Group names, remember to change "
                              "your database Groups to match!"),
               MsgIcon::Warning, QStringLiteral("Group Name Changes Made?"));
    // Saved before anything shows the titles: when the record refuses them
    // the owner stays here with the typed titles, and no list or caption
    // shows a title that is not stored.
    platform::MsgBoxRequest refusal;
    if (!saveTitles(&refusal)) {
        MsgBox(refusal);
        return;
    }
    const QStringList t = titles();
    if (Forms::exists<stock::Form60>()) Forms::get<stock::Form60>().setGroupList(t);
    Forms::get<Form1>().setEnabled(true);
    // Captions, focus and the close; nothing is left to save by then.
    MenuCaptions();
    if (core::flags().GroupsFromStock) {
        core::flags().GroupsFromStock = false;
        stock::Form60& stock = Forms::get<stock::Form60>();
        stock.setEnabled(true);
        Forms::show(stock);
        stock.update();
        Forms::get<Form1>().setEnabled(false);
    } else {
        auto& hub = Forms::get<startup::Form14>();
        Forms::show(hub);
        hub.setEnabled(true);
    }
}

void Form2::Image1_Click() {
    MsgBox(QStringLiteral("Enter your Group names column-by-column (vertically). Normally, set "
                          "your name or names up here before database entry - in this way, the "
                          "current Groups will be shown on the Inventory database form. If you "
                          "wish to change Group names, change here first, then on Stock Database "
                          "form."),
           MsgIcon::Information, QStringLiteral("Inventory Groups"));
}

} // namespace bv::sales
