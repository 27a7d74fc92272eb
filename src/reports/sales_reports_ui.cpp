/*
 * The sales reports window builds two matching frames, one over the sales lines and one over the
 * summaries, plus a dates frame, an export frame, a progress bar and a stop option. For each frame
 * it reads the controls into a FrameState, reads the dates frame into ReportDates and passes both
 * to SalesReports::Generate. A Generate that succeeds enables that frame's output buttons and
 * disables the other frame's. View, print and the two exports then walk the rows of that frame's
 * selection. Form_Load must run before any Generate or Trash, because it creates reports_; while
 * rows are walked the window is locked and events are handled through betweenRows.
 */
#include "reports/sales_reports_ui.h"

#include "core/flags.h"
#include "core/state.h"
#include "data/data_files.h"
#include "platform/dialogs.h"
#include "platform/listing_pager.h"
#include "platform/printer.h"
#include "platform/report_engine.h"
#include "platform/seams.h"
#include "platform/spreadsheet.h"
#include "registers/register_layout_ui.h"
#include "reports/report_selections.h"
#include "reports/report_values.h"
#include "reports/sales_exports.h"
#include "reports/sales_listing.h"
#include "reports/sales_trash.h"
#include "sales/sales_screen_ui.h"
#include "startup/listing_page_ui.h"
#include "startup/maintenance_hub_ui.h"
#include "ui/conventions_ui.h"
#include "ui/tool_pictures_ui.h"
#include "ui/window_support_ui.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace bv::reports {

using namespace Qt::StringLiterals;
using platform::MsgIcon;
using ui::Forms;

namespace {

// Positions in pixels of the 640 x 480 design, 15 twips each.
void place(QWidget* w, int x, int y, int width, int height) {
    // Each design pixel is 15 twips, so a control at x 8 lands at 120 twips and one 304 wide spans
    // 4560.
    ui::setTwipsGeometry(w, x * 15, y * 15, width * 15, height * 15);
}

QLabel* label(QWidget* parent, const QString& text, int x, int y, int w, int h = 17) {
    auto* l = new QLabel(text, parent);
    place(l, x, y, w, h);
    return l;
}

// Editable with NoInsert: typed text stays only as the edit text and is never added to the list.
// This is why the window reads currentText() and not the current item.
QComboBox* dropDown(QWidget* parent, const QString& name, int x, int y, int w) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    place(c, x, y, w, 21);
    return c;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption, int x, int y,
                    int w, int h = 25) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    place(b, x, y, w, h);
    return b;
}

QRadioButton* option(QWidget* parent, const QString& name, const QString& caption, int x, int y,
                     int w) {
    auto* r = new QRadioButton(caption, parent);
    r->setObjectName(name);
    place(r, x, y, w, 18);
    return r;
}

QGroupBox* frameBox(QWidget* parent, const QString& name, const QString& caption, int x, int y,
                    int w, int h) {
    auto* f = new QGroupBox(caption, parent);
    f->setObjectName(name);
    place(f, x, y, w, h);
    return f;
}

// The hourglass while the logic works.
void busyPointer(bool on) {
    // Qt keeps override cursors on a stack, so each busyPointer(true) needs one busyPointer(false)
    // to undo it. The pager callback in view undoes the cursor and then restores it so the two
    // stay balanced.
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// Brings a combo box's list and its text into the window's state.
void setList(QComboBox* box, const QStringList& entries, const QString& text) {
    // Blocks the box's signals so that clearing and refilling it sends nothing to the window's
    // handlers.
    const QSignalBlocker block(box);
    box->clear();
    box->addItems(entries);
    // addItems on an emptied box makes the first entry current, so the wanted text is set
    // afterwards. For the user lists that text is the first row, which may be empty.
    box->setEditText(text);
}

// Prefixes of the object names, giving for example "SalesQueryBy" and "SummaryQueryBy".
const QString kSalesName = u"Sales"_s;
const QString kSummaryName = u"Summary"_s;

} // namespace

// ------------------------------------------------------------------ build

Form16::Form16() : enginePresent_(core::flags().ReportsUseCrystal) {
    // enginePresent_ is read from the flags once, at construction, and decides which engine
    // buttons buildFrame creates.
    setWindowTitle(u"Sales Reports"_s);
    // A fixed border with a minimize button and no full-screen button; the
    // close box only beeps.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(ui::designFont());
    place(this, 0, 0, 640, 452);

    auto* top = label(this,
                      u"Reports are produced showing transactions for user-defined criteria - "
                      "typically you would recycle/trash the Sales Records daily after printing "
                      "reports. The Sales Summary records are trashed less frequently and "
                      "summarize the totals of each transaction. Set up your print requirements "
                      "under Preferences."_s,
                      8, 4, 624, 44);
    top->setWordWrap(true);

    auto* dates = frameBox(this, u"DatesFrame"_s, u"Report Dates"_s, 8, 50, 312, 52);
    auto* start = label(dates, u"Start:"_s, 8, 24, 32);
    // The starting texts match the defaults in ReportDates. readDates passes them on unparsed, and
    // buildQuery refuses a box that holds no date.
    ReportStartBox = new QLineEdit(u"1/1/1990"_s, dates);
    ReportStartBox->setObjectName(u"ReportStartBox"_s);
    place(ReportStartBox, 40, 21, 74, 21);
    auto* end = label(dates, u"End:"_s, 122, 24, 26);
    ReportEndBox = new QLineEdit(u"1/1/2020"_s, dates);
    ReportEndBox->setObjectName(u"ReportEndBox"_s);
    place(ReportEndBox, 148, 21, 74, 21);
    start->setBuddy(ReportStartBox);
    end->setBuddy(ReportEndBox);
    label(dates, u"Or:"_s, 230, 24, 18);
    AllDates = new QCheckBox(u"All dates"_s, dates);
    AllDates->setObjectName(u"AllDates"_s);
    place(AllDates, 248, 22, 62, 18);
    DatesHelp = new ui::ToolIcon(dates);
    DatesHelp->setObjectName(u"DatesHelp"_s);
    DatesHelp->setPixmap(ui::toolPicture(ui::ToolPicture::Help, 18, true));
    place(DatesHelp, 290, 2, 18, 18);
    for (QLineEdit* box : {ReportStartBox, ReportEndBox})
        ui::attachSelectAll(box);
    // Ticking "All dates" disables the two labels and the two boxes but keeps their text.
    // readDates still reads the boxes, and the allDates flag decides whether they are used.
    connect(AllDates, &QCheckBox::toggled, this, [this, start, end] {
        const bool on = !AllDates->isChecked();
        for (QWidget* w : std::initializer_list<QWidget*>{start, end, ReportStartBox, ReportEndBox})
            w->setEnabled(on);
    });
    connect(DatesHelp, &ui::ToolIcon::clicked, this, &Form16::DatesHelp_Click);

    // Outside the window and never shown: the exports' own buttons.
    SalesToXL = button(this, u"SalesToXL"_s, u"Export"_s, 700, 0, 60);
    SummaryToXL = button(this, u"SummaryToXL"_s, u"Export"_s, 700, 30, 60);
    // They sit at x 700, outside the 640-wide window. The export frame's spreadsheet buttons click
    // them.
    SalesToXL->hide();
    SummaryToXL->hide();
    connect(SalesToXL, &QPushButton::clicked, this, &Form16::SalesToXL_Click);
    connect(SummaryToXL, &QPushButton::clicked, this, &Form16::SummaryToXL_Click);

    // Each frame is 304 wide: the sales frame starts at x 8 and the summary frame at x 328.
    buildFrame(Frame::SalesLines, 8);
    buildFrame(Frame::Summaries, 328);
    buildExports();

    auto* note = label(this,
                       u"NOTE: Typically the Sales Records will be cleared daily or weekly. Upon "
                       "booting Brevant, the user has an opportunity to trash Sales Records."_s,
                       8, 394, 520, 32);
    note->setWordWrap(true);
    // Hidden until betweenRows shows it for a row walk. Print and both exports hide it again
    // afterwards.
    Progress = new QProgressBar(this);
    Progress->setObjectName(u"Progress"_s);
    place(Progress, 8, 428, 520, 16);
    Progress->hide();
    // Close is the only control here that unloads the window, because the close box is refused in
    // closeEvent.
    Command1 = button(this, u"Command1"_s, u"&Close"_s, 540, 404, 92, 28);
    connect(Command1, &QPushButton::clicked, this, &Form16::Command1_Click);

    // The frame of the stop option stands over the frames while it shows.
    StopExportFrame = frameBox(this, u"StopExportFrame"_s, QString(), 170, 190, 300, 60);
    // Placed at 170,190, over the middle of both frames. It is shown only while a spreadsheet
    // export fills the workbook.
    StopExportOption = new QRadioButton(u"Stop Export to Excel?"_s, StopExportFrame);
    StopExportOption->setObjectName(u"StopExportOption"_s);
    // A lone option that the export clears again before each run.
    StopExportOption->setAutoExclusive(false);
    // A bold 13.5-point caption in red, so the stop option stands out over the frames during an
    // export.
    QFont big = font();
    big.setPointSizeF(13.5);
    big.setBold(true);
    StopExportOption->setFont(big);
    QPalette red = StopExportOption->palette();
    red.setColor(QPalette::WindowText, QColor::fromRgb(255, 0, 0));
    StopExportOption->setPalette(red);
    place(StopExportOption, 12, 16, 280, 32);
    StopExportFrame->hide();

    // WindowKeys gets Close as its default button. The other buttons are created with autoDefault
    // off.
    keys_ = new ui::WindowKeys(this);
    keys_->setDefaultButton(Command1);
    // Resize events are routed to Form_Resize.
    new ui::ResizeHandler(this, [this] { Form_Resize(); });
}

Form16::~Form16() = default;

void Form16::buildFrame(Frame frame, int left) {
    const bool lines = frame == Frame::SalesLines;
    const QString n = lines ? kSalesName : kSummaryName;
    FrameControls& c = controls(frame);
    // The frame box spans y 108 to 390 and holds every control of the frame, so lockWindow can
    // disable it all at once.
    c.frame = frameBox(this, n + u"Frame"_s, lines ? u"Sales Records"_s : u"Sales Summary"_s, left,
                       108, 304, 282);
    auto* query = label(c.frame, u"Query:"_s, 8, 25, 44);
    c.queryBy = dropDown(c.frame, n + u"QueryBy"_s, 54, 22, 118);
    query->setBuddy(c.queryBy);
    // The edit text "By User" matches FrameState's pickedKind of 0 at open. Form_Load applies the
    // same kind through pickKind.
    c.queryBy->addItems(kindCaptions(frame));
    c.queryBy->setEditText(u"By User"_s);
    // The value inputs share one place; the kind shows one of them.
    c.userList = dropDown(c.frame, lines ? u"UserQueryName"_s : u"UserQueryName1"_s, 176, 22, 120);
    c.typedValue = dropDown(c.frame, n + u"QueryValue"_s, 176, 22, 120);
    c.typedValue->setEditText(QString());
    if (!lines) {
        // Only the summaries frame gets a type list. The code elsewhere tests typeList for null
        // before using it.
        c.typeList = dropDown(c.frame, u"UserQueryName2"_s, 176, 22, 120);
        c.typeList->addItems(saleTypeChoices());
        c.typeList->setCurrentIndex(0);
    }
    auto* sort = label(c.frame, u"Sort by:"_s, 8, 52, 44);
    c.sortBy = dropDown(c.frame, n + u"SortBy"_s, 54, 49, 118);
    sort->setBuddy(c.sortBy);
    c.sortBy->addItems(sortCaptions(frame));
    c.sortBy->setEditText(u"Sale Date"_s);
    // The filter is installed on both the combo and its line edit, so a FocusOut from either
    // reaches eventFilter and applies the sort text.
    c.sortBy->installEventFilter(this);
    if (c.sortBy->lineEdit()) c.sortBy->lineEdit()->installEventFilter(this);
    c.ascending = option(c.frame, n + u"Ascending"_s, u"Ascending"_s, 54, 76, 92);
    c.descending = option(c.frame, n + u"Descending"_s, u"Descending"_s, 150, 76, 100);
    // Both options are children of the same frame box, so Qt's auto-exclusivity keeps exactly one
    // of them checked.
    c.ascending->setChecked(true);
    c.allItems = new QCheckBox(u"All Items"_s, c.frame);
    c.allItems->setObjectName(lines ? u"AllSalesItems"_s : u"AllSummaryItems"_s);
    place(c.allItems, 8, 100, 100, 18);

    c.trash = new ui::ToolIcon(c.frame);
    c.trash->setObjectName(u"Trash"_s + n);
    c.trash->setPixmap(registers::layout::trashPicture(28));
    c.trash->setToolTip(lines ? u"Trash Sales Records"_s : u"Trash Summary Records"_s);
    place(c.trash, 266, 92, 28, 28);

    c.generate =
        button(c.frame, n + u"Generate"_s, lines ? u"&Generate"_s : u"Ge&nerate"_s, 8, 126, 92);
    c.view = button(c.frame, lines ? u"Command16"_s : u"Command21"_s,
                    lines ? u"&View"_s : u"Vie&w"_s, 106, 126, 92);
    c.print = button(c.frame, n + u"Print"_s, lines ? u"&Print"_s : u"Prin&t"_s, 204, 126, 92);

    c.options = frameBox(c.frame, n + u"Options"_s, u"All Items Options"_s, 8, 160, 288, 114);
    c.shortReport =
        option(c.options, n + u"ShortReport"_s, u"Short Report (Portrait)"_s, 10, 22, 200);
    c.fullReport =
        option(c.options, n + u"FullReport"_s, u"Full Report (Landscape)"_s, 10, 44, 200);
    c.shortReport->setChecked(true);
    // Engine buttons are placed 138 apart, at x 10, 148 and so on. The x value also makes each
    // object name unique within the frame.
    int x = 10;
    for (const EngineButton& b : engineButtons(frame, enginePresent_)) {
        QPushButton* pb =
            button(c.options, n + u"Engine"_s + QString::number(x), b.caption, x, 74, 128);
        // engine_ pairs every engine button of both frames with its description. The click handler
        // uses this list to find which one was pressed.
        engine_.emplace_back(pb, b);
        c.engineButtons.push_back(pb);
        // Searches engine_ for the pressed button and passes its EngineButton, together with the
        // current report engine, to pressEngineButton.
        connect(pb, &QPushButton::clicked, this, [this, pb] {
            for (const auto& [button, engine] : engine_)
                if (button == pb) pressEngineButton(engine, platform::reportEngine());
        });
        x += 138;
    }
    // The Short/Full options and the engine buttons stay disabled until "All Items" is ticked;
    // allItemsTicked enables them.
    c.options->setEnabled(false);

    // activated fires only on picks from the list. A kind typed into the box is picked up at
    // Generate time, when readControls copies kindText.
    connect(c.queryBy, &QComboBox::activated, this,
            [this, frame](int i) { kindPicked(frame, controls(frame).queryBy->itemText(i)); });
    connect(c.allItems, &QCheckBox::toggled, this, [this, frame] { allItemsTicked(frame); });
    connect(c.trash, &ui::ToolIcon::clicked, this, [this, frame] { Trash(frame); });
    connect(c.generate, &QPushButton::clicked, this, [this, frame] { Generate(frame); });
    connect(c.view, &QPushButton::clicked, this, [this, frame] { view(frame); });
    connect(c.print, &QPushButton::clicked, this, [this, frame] { print(frame); });

    // The named members are aliases for the same widgets that controls(frame) holds.
    if (lines) {
        SalesQueryBy = c.queryBy;
        UserQueryName = c.userList;
        SalesQueryValue = c.typedValue;
        SalesSortBy = c.sortBy;
        AllSalesItems = c.allItems;
        SalesShortReport = c.shortReport;
        SalesFullReport = c.fullReport;
        Command16 = c.view;
    } else {
        SummaryQueryBy = c.queryBy;
        UserQueryName1 = c.userList;
        UserQueryName2 = c.typeList;
        SummaryQueryValue = c.typedValue;
        SummarySortBy = c.sortBy;
        AllSummaryItems = c.allItems;
        SummaryShortReport = c.shortReport;
        SummaryFullReport = c.fullReport;
        Command21 = c.view;
    }
}

void Form16::buildExports() {
    auto* f = frameBox(this, u"ExportFrame"_s, u"Export Dataset"_s, 328, 50, 304, 52);
    sales_.toSpreadsheet = button(f, u"SalesXL"_s, u"S&ales to XL"_s, 6, 20, 70);
    sales_.toText = button(f, u"SalesText"_s, u"Sa&les Text"_s, 80, 20, 70);
    summary_.toSpreadsheet = button(f, u"SummaryXL"_s, u"S&ummary to XL"_s, 154, 20, 72);
    summary_.toText = button(f, u"SummaryText"_s, u"Su&mmary Text"_s, 230, 20, 70);
    // The spreadsheet buttons press the exports' own buttons.
    connect(sales_.toSpreadsheet, &QPushButton::clicked, SalesToXL, &QPushButton::click);
    // Clicking the visible button clicks the hidden one, which runs SummaryToXL_Click, and that
    // calls toSpreadsheet.
    connect(summary_.toSpreadsheet, &QPushButton::clicked, SummaryToXL, &QPushButton::click);
    connect(sales_.toText, &QPushButton::clicked, this, &Form16::SalesText_Click);
    connect(summary_.toText, &QPushButton::clicked, this, &Form16::SummaryText_Click);
    // All eight output buttons start disabled. Only a Generate that succeeds enables a frame's
    // group.
    for (QPushButton* b : outputs())
        b->setEnabled(false);
}

// The first four entries are each frame's view and print; the last four are the spreadsheet and
// text buttons of the export frame.
std::array<QPushButton*, 8> Form16::outputs() const {
    return {sales_.view,          sales_.print,  summary_.view,          summary_.print,
            sales_.toSpreadsheet, sales_.toText, summary_.toSpreadsheet, summary_.toText};
}

// ------------------------------------------------------------------ load

void Form16::Form_Load() {
    // The window is scaled to the screen first and then fixed at that size, so it cannot be
    // resized afterwards.
    ui::ScaleFormToScreen(this);
    setFixedSize(size());
    // reports_ exists from here until Form_Unload. Generate and Trash do nothing while it is null.
    reports_ = std::make_unique<SalesReports>();
    reports_->setBusyPointer(busyPointer);
    for (Frame frame : {Frame::SalesLines, Frame::Summaries}) {
        FrameControls& c = controls(frame);
        // "By User" is in every frame's kind list, so this shows the user list and hides the other
        // value inputs.
        if (const std::optional<ValueInput> input = pickKind(state(frame), u"By User"_s))
            showValueInput(frame, *input);
        // userChoices always returns 20 rows, so value(0) is the first user name, which may be an
        // empty row.
        const QStringList users = userChoices();
        setList(c.userList, users, users.value(0));
    }
    // The window still opens, and closes, when a file is away.
    for (const QString& problem : reports_->loadProblems())
        platform::MsgBox(u"The sales records could not be opened, so a Generate will report "
                         "them missing until the file is there.\n\n"_s +
                             problem,
                         MsgIcon::Warning, u"Sales Reports"_s);
}

// These steps run on every activation, including the return from a view that hid the window.
void Form16::Form_Activate() {
    // The shape goes back to Short at every activation, also after a view.
    SalesShortReport->setChecked(true);
    SummaryShortReport->setChecked(true);
    // The dates help icon appears only while the AssistMessages setting is on.
    DatesHelp->setVisible(core::state().settings.AssistMessages);
    // The summary sort box takes the focus and loses it at once: its text
    // applies; the sales sort box keeps the focus.
    applySortText(summaryState_, SummarySortBy->currentText());
    SalesSortBy->setFocus();
}

// Destroying SalesReports also closes its selections.
void Form16::Form_Unload() {
    // The selections close with the window.
    reports_.reset();
}

void Form16::closeEvent(QCloseEvent* event) {
    // refuseWindowSystemClose decides whether the close box is refused; in that case the base
    // closeEvent is skipped.
    if (ui::refuseWindowSystemClose(event)) return;
    FormBase::closeEvent(event);
}

void Form16::Form_Resize() {
    if (ui::resizeHandshake()) return;
    if (!designVisible()) return;
    // The hub and sales windows are hidden first. Each is shown again only if it is meant to be
    // visible and this window is not minimized, so minimizing hides them along with it.
    auto* hub = Forms::exists<startup::Form14>() ? &Forms::get<startup::Form14>() : nullptr;
    auto* screen = Forms::exists<sales::Form1>() ? &Forms::get<sales::Form1>() : nullptr;
    if (hub) hub->hide();
    if (screen) screen->hide();
    if (windowState() & Qt::WindowMinimized) return;
    if (screen && screen->designVisible()) screen->show();
    if (hub && hub->designVisible()) hub->show();
    // The windows shown behind it must not come up over it.
    raise();
}

// A FocusOut from a sort combo or from its line edit applies that frame's sort text. The event
// then goes on to the base filter, so focus handling is not changed.
bool Form16::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        for (Frame frame : {Frame::SalesLines, Frame::Summaries}) {
            QComboBox* box = controls(frame).sortBy;
            if (watched == box || watched == box->lineEdit())
                applySortText(state(frame), box->currentText());
        }
    }
    return FormBase::eventFilter(watched, event);
}

// ------------------------------------------------------------------ controls

void Form16::showValueInput(Frame frame, ValueInput input) {
    // Exactly one input is visible for the kind. For sales lines, where typeList is null, a
    // TypeList request shows nothing.
    FrameControls& c = controls(frame);
    c.userList->setVisible(input == ValueInput::UserList);
    c.typedValue->setVisible(input == ValueInput::TypedBox);
    if (c.typeList) c.typeList->setVisible(input == ValueInput::TypeList);
}

void Form16::kindPicked(Frame frame, const QString& caption) {
    FrameControls& c = controls(frame);
    FrameState& s = state(frame);
    // The typed value is the box's own until the pick may change it.
    s.typedValue = c.typedValue->currentText();
    // A caption not in the list returns nullopt and leaves the state unchanged, apart from the
    // typed value copied just above.
    const std::optional<ValueInput> input = pickKind(s, caption);
    if (!input) return;
    showValueInput(frame, *input);
    // "By Serial No" puts "0" there, ready to be typed over.
    c.typedValue->setEditText(s.typedValue);
    // The typed box takes focus only when it is the visible input and is enabled; a ticked "All
    // Items" leaves it disabled.
    if (ui::designVisible(c.typedValue) && c.typedValue->isEnabled()) {
        c.typedValue->setFocus();
        c.typedValue->lineEdit()->selectAll();
    }
}

// Ticking "All Items" disables every value input of the frame and enables its report options;
// unticking reverses both. The null test skips the sales lines frame's missing type list.
void Form16::allItemsTicked(Frame frame) {
    FrameControls& c = controls(frame);
    const bool all = c.allItems->isChecked();
    for (QComboBox* box : {c.userList, c.typeList, c.typedValue})
        if (box) box->setEnabled(!all);
    c.options->setEnabled(all);
}

void Form16::DatesHelp_Click() {
    platform::MsgBox(u"Brevant automatically caters for the US (mm/dd/yy) or UK (dd/mm/yy) "
                     "systems; depending upon your Windows settings. However, after the year "
                     "1999, you MUST use the full-year format mm/dd/yyyy (or dd/mm/yyyy) eg: "
                     "1/1/2002."_s,
                     MsgIcon::Information, u"Report Dates"_s);
}

// Copies the controls into the frame's state just before a Generate, because typed texts reach the
// state at no other time.
void Form16::readControls(Frame frame) {
    FrameControls& c = controls(frame);
    FrameState& s = state(frame);
    s.kindText = c.queryBy->currentText();
    s.userName = c.userList->currentText();
    // Only the summaries frame has a type list, so typeName is left untouched for sales lines.
    if (c.typeList) s.typeName = c.typeList->currentText();
    s.typedValue = c.typedValue->currentText();
    // A sort text typed and not yet left applies as leaving it would.
    applySortText(s, c.sortBy->currentText());
    s.descending = c.descending->isChecked();
    s.allItems = c.allItems->isChecked();
}

// The date texts are passed as typed. buildQuery parses them with the locale and refuses the query
// when a box holds no date.
ReportDates Form16::readDates() const {
    ReportDates d;
    d.allDates = AllDates->isChecked();
    d.start = ReportStartBox->text();
    d.end = ReportEndBox->text();
    return d;
}

// The four buttons of one frame: view and print in the frame, plus its spreadsheet and text
// buttons in the export frame.
void Form16::setOutputs(Frame frame, bool enabled) {
    FrameControls& c = controls(frame);
    for (QPushButton* b : {c.view, c.print, c.toSpreadsheet, c.toText})
        b->setEnabled(enabled);
}

void Form16::disableOutputs() {
    for (QPushButton* b : outputs())
        b->setEnabled(false);
}

// Disables both frames, the dates frame (the start box's parent) and Close. The export frame is
// not in the list; its buttons are disabled by disableOutputs.
void Form16::lockWindow(bool locked) {
    for (QWidget* w : std::initializer_list<QWidget*>{sales_.frame, summary_.frame,
                                                      ReportStartBox->parentWidget(), Command1})
        w->setEnabled(!locked);
}

// ------------------------------------------------------------------ Generate

void Form16::Generate(Frame frame) {
    if (!reports_) return;
    readControls(frame);
    // The listing page starts empty for the next view.
    Forms::get<startup::Form61>().surface().Cls();
    // When the Generate is refused or fails, the output buttons keep their current state.
    if (!reports_->Generate(state(frame), readDates())) return;
    setOutputs(frame, true);
    // Only the frame just generated has its outputs enabled, so the buttons always belong to the
    // last Generate.
    setOutputs(frame == Frame::SalesLines ? Frame::Summaries : Frame::SalesLines, false);
}

// Re-enables the hub window, if it exists, before this window unloads.
void Form16::Command1_Click() {
    if (Forms::exists<startup::Form14>()) Forms::get<startup::Form14>().setEnabled(true);
    Forms::unload(*this);
}

void Form16::Trash(Frame frame) {
    if (!reports_) return;
    trashFrame(*reports_, frame, busyPointer);
}

// ------------------------------------------------------------------ outputs

std::function<bool(int)> Form16::betweenRows(int total, bool stoppable) {
    // The upper limit is at least 1, because Qt shows a busy bar for a 0..0 range; with no rows
    // the range becomes 0..1.
    Progress->setRange(0, std::max(1, total));
    Progress->setValue(0);
    Progress->show();
    // The timer is held through a shared pointer so it lives as long as the returned callable and
    // its copies.
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    // The callable returns true to go on and false to stop. Progress is updated and events are
    // handled at most once every 40 ms; a call at 55 ms updates and restarts the timer, while a
    // call at 12 ms only checks the stop option.
    return [this, timer, stoppable](int done) {
        // Often enough for the window to repaint and the stop option to be
        // taken; not at every row, which would cost more than the row.
        if (timer->elapsed() >= 40) {
            Progress->setValue(done);
            QCoreApplication::processEvents();
            timer->restart();
        }
        // The option stays taken after a stopped export: only the export
        // that clears and shows it reads it.
        return !(stoppable && StopExportOption->isChecked());
    };
}

// Disables all outputs before building the request. It dereferences generated(), which view and
// print have checked beforehand. The timestamp is also stored in the sale state.
ListingRequest Form16::outputRequest(Frame frame, ReportTarget target) {
    disableOutputs();
    ListingRequest request;
    request.frame = frame;
    request.full = controls(frame).fullReport->isChecked();
    request.described = *reports_->selection(frame).generated();
    request.timestamp = printTimestamp();
    core::state().sale.PrintTimestamp = request.timestamp;
    request.settings = listingSettings(frame, target);
    return request;
}

void Form16::view(Frame frame) {
    ReportSelection& selection = reports_->selection(frame);
    // Nothing happens when the frame has never been generated.
    if (!selection.generated()) return;
    const ListingRequest request = outputRequest(frame, ReportTarget::Screen);
    try {
        // rows() or the listing may throw a DbError, which is reported in a message box.
        platform::Recordset& rows = selection.rows();
        auto& page = Forms::get<startup::Form61>();
        page.setWindowTitle(frame == Frame::SalesLines ? u"Sales for Day"_s : u"Sales Summary"_s);
        page.showPage();
        // The question is asked with the normal pointer.
        platform::ListingPager pager = page.pager([] {
            busyPointer(false);
            const bool yes = platform::askNextPage();
            busyPointer(true);
            return yes;
        });
        ListingHooks hooks;
        hooks.busy = busyPointer;
        // Just before rows are listed, the sales screen, the hub and this window are hidden,
        // leaving the listing page.
        hooks.beforeRows = [this] {
            if (Forms::exists<sales::Form1>()) Forms::hide(Forms::get<sales::Form1>());
            if (Forms::exists<startup::Form14>()) Forms::hide(Forms::get<startup::Form14>());
            Forms::hide(*this);
        };
        viewListing(page.surface(), pager, rows, request, hooks);
    } catch (const platform::DbError& e) {
        platform::MsgBox(e.message(), MsgIcon::Warning, u"Sales Reports"_s);
    }
}

void Form16::print(Frame frame) {
    ReportSelection& selection = reports_->selection(frame);
    if (!selection.generated()) return;
    const ListingRequest request = outputRequest(frame, ReportTarget::Paper);
    // Rows are walked with the window's events handled now and then: nothing
    // may replace the selection or close the window meanwhile.
    lockWindow(true);
    try {
        platform::Recordset& rows = selection.rows();
        ListingHooks hooks;
        hooks.busy = busyPointer;
        // The print is not stoppable. The wrapper drops the callable's result, so the stop option
        // has no effect here.
        const auto between = betweenRows(rows.recordCount(), false);
        hooks.between = [between](int done) { between(done); };
        printListing(platform::printer(), rows, request, core::state().settings.AssistMessages,
                     hooks);
    } catch (const platform::DbError& e) {
        platform::MsgBox(e.message(), MsgIcon::Warning, u"Sales Reports"_s);
    }
    // Runs after the try, so the progress bar is hidden and the window unlocked even after a
    // DbError.
    Progress->hide();
    lockWindow(false);
}

void Form16::ViewSalesLines() {
    view(Frame::SalesLines);
}
void Form16::PrintSalesLines() {
    print(Frame::SalesLines);
}
void Form16::ViewSalesSummary() {
    view(Frame::Summaries);
}
void Form16::PrintSalesSummary() {
    print(Frame::Summaries);
}

void Form16::SalesToXL_Click() {
    toSpreadsheet(Frame::SalesLines);
}
void Form16::SummaryToXL_Click() {
    toSpreadsheet(Frame::Summaries);
}
void Form16::SalesText_Click() {
    toText(Frame::SalesLines);
}
void Form16::SummaryText_Click() {
    toText(Frame::Summaries);
}

void Form16::toSpreadsheet(Frame frame) {
    if (platform::MsgBox(spreadsheetQuestion()) != platform::MsgResult::Yes) return;
    disableOutputs();
    lockWindow(true);
    // The option is cleared before the run because betweenRows reads it for a stoppable export,
    // and a previous stop leaves it checked.
    StopExportOption->setChecked(false);
    busyPointer(true);
    // Frames, pointer and Close back as they were, on every way out.
    auto release = [this] {
        StopExportFrame->hide();
        Progress->hide();
        lockWindow(false);
        sales_.toSpreadsheet->setEnabled(true);
        summary_.toSpreadsheet->setEnabled(true);
        busyPointer(false);
    };
    ExportResult filled;
    // When the workbook cannot start (ok() false), nothing is filled, and the error box follows.
    platform::Workbook book(spreadsheetDateFormat(), data::workFolder());
    try {
        platform::Recordset& rows = reports_->selection(frame).rows();
        if (book.ok()) {
            StopExportFrame->show();
            StopExportFrame->raise();
            StopExportFrame->repaint();
            // A stoppable walk: once the stop option is taken, the fill ends early, but the
            // workbook is still offered for saving.
            filled = fillWorkbook(rows, frame, book, betweenRows(rows.recordCount(), true));
        }
    } catch (const platform::DbError& e) {
        filled.message = e.message();
    }
    // On failure the workbook is discarded and the window released before the error box is shown.
    if (!book.ok() || !filled.ok) {
        book.discard();
        release();
        platform::MsgBox(spreadsheetErrorBox());
        return;
    }
    // XLCmd2: the rows are in, stopped or not; the operator names the file.
    release();
    // After the beep the operator names the file; the selection is then requeried after the walk.
    platform::beep();
    askAndSaveWorkbook(book, saveSpreadsheetPrompt(frame));
    reports_->selection(frame).requery();
}

void Form16::toText(Frame frame) {
    if (platform::MsgBox(textExportQuestion(frame)) != platform::MsgResult::Yes) return;
    busyPointer(true);
    disableOutputs();
    lockWindow(true);
    ExportResult written;
    try {
        platform::Recordset& rows = reports_->selection(frame).rows();
        // The export uses the default QLocale and cannot be stopped.
        written = writeTextExport(rows, frame, textExportPath(frame), QLocale(),
                                  betweenRows(rows.recordCount(), false));
    } catch (const platform::DbError& e) {
        written.message = e.message();
    }
    Progress->hide();
    lockWindow(false);
    busyPointer(false);
    // The failure box is given the message and the disk-full flag.
    if (!written.ok)
        platform::MsgBox(textExportFailedBox(frame, written.message, written.diskFull));
}

} // namespace bv::reports
