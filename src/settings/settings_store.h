// The settings store: the current values of the five preference pages.
//
// Every setting of the till lives in the single rows of Constant.mdb (Table2,
// the SettingsRecord, and PrintSettings, the PrintSettingsRecord) and of
// Prefs.mdb (Local, the LocalRecord). A page's values are read from its
// record(s) once, at the first touch of the page, and are then the current
// values for the whole program until the preference OK destroys all five
// pages; the next touch reads the record afresh. Other windows change some of
// them "for the rest of the run" without saving (temporary changes): those
// reach the record with the page's next write.
//
// Names. The store holds only the SettingsRecord, the PrintSettingsRecord and
// the LocalRecord, and those three share no field name, so a name given to
// the store always means that record's field: settings().number("Group01") is
// the items font size of the SettingsRecord, never the GlobalRecord's group
// title Group01, and "T1", "T2", "YN1" are the SettingsRecord's label printer
// index, roll font and item-code flag, never the item slots or the ticket
// settings. A name the store does not hold (a GlobalRecord field, a typo, a
// field kept by another window such as Group03 or AutoBarCode) throws
// std::invalid_argument: it is a programming error, not a run-time condition.
//
// Logic only (QtCore): the windows of the pages (prefs_pages_ui.h) show and
// edit these values; this file holds the rules.
#pragma once

#include "data/data_path.h"
#include "platform/dialogs.h"
#include "settings/column_layouts.h"
#include "settings/conventions.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace bv::platform {
class Database;
}

namespace bv::settings {

// The five pages, in the order of their tab buttons.
enum class Page {
    General,   // Form5     "Preferences - General"        SettingsRecord
    Pos,       // Prefs2    "Preferences - POS Settings"   SettingsRecord
    Printing1, // Prefs3    "Preferences - Printing 1"     SettingsRecord, PrintSettingsRecord
    Printing2, // Prefs4    "Preferences - Printing 2"     SettingsRecord
    Networking // MorePrefs "Preferences - Networking"     LocalRecord
};
inline constexpr int kPageCount = 5;
inline constexpr std::array<Page, kPageCount> kAllPages = {
    Page::General, Page::Pos, Page::Printing1, Page::Printing2, Page::Networking};

enum class Record {
    Settings,      // Constant.mdb Table2
    PrintSettings, // Constant.mdb PrintSettings
    Local,         // Prefs.mdb Local
};

// The outcome of a write. On a refusal nothing of the page was written.
struct SaveResult {
    bool ok = true;
    // The field refused for being longer than its limit (limit > 0), or empty
    // for any other failure (the engine's message is in `message`).
    QString field;
    int limit = 0;
    QString message; // bv::platform::tooLongMessage(limit), or the engine's text
    QString title;   // "Too Many Characters", or "Brevant"
    explicit operator bool() const { return ok; }
};

// The values of one page, read from its record(s) when the page was created.
// Every field of the page's record(s) is loaded (the General page shows
// Group05/Group06 as its tax column headers from its own copy), but a page
// changes only the fields it binds.
class PageValues : public QObject {
    Q_OBJECT
public:
    // Reads the records of `page`. Throws DbError with a readable message when
    // a file, its table or its row cannot be read; never creates anything.
    explicit PageValues(Page page);
    ~PageValues() override;

    Page page() const { return page_; }

    // Flags read as bool, every other field as QString (a NULL reads as "").
    QVariant value(const QString& field) const;
    QString text(const QString& field) const;
    bool flag(const QString& field) const;
    // The lenient number parser: "" and "abc" are 0, "12abc" is 12.
    double number(const QString& field) const;
    bool hasField(const QString& field) const;
    // The text field holds no value (NULL as read, and not set since).
    bool isNull(const QString& field) const;
    // The value as last read from or written to the record.
    QVariant storedValue(const QString& field) const;

    // Sets a field this page binds (std::invalid_argument otherwise). A flag
    // takes anything QVariant::toBool understands, a text its toString(). The
    // field counts as changed only while it differs from the value last read
    // or written; setting the value it holds does nothing (no signal).
    void set(const QString& field, const QVariant& value);
    bool isChanged(const QString& field) const;
    bool hasChanges() const;
    QStringList changedFields() const;

    // The first changed text longer than its field, refused as write() would
    // refuse it; ok when there is none.
    SaveResult checkLengths() const;

    // Stores the changed fields, each by its own parameterised UPDATE, all in
    // one transaction per file, so a field another window or till changed
    // meanwhile is left alone. A text over its schema limit refuses the whole
    // write before anything is stored. Written fields stop counting as
    // changed.
    SaveResult write();
    // The same for one of its records only (the layout editor's Update saves
    // the PrintSettingsRecord alone).
    SaveResult write(Record only);

    // The fields this page binds (those set() accepts), in record order.
    QStringList boundFields() const;

signals:
    // A field's value changed (by set); the page's window refreshes its box.
    void changed(const QString& field);

private:
    struct Slot {
        Record record;
        QString name;      // as the schema spells it
        QVariant value;    // current
        QVariant baseline; // as last read or written
        bool bound = false;
    };
    void load(Record record);
    SaveResult checkLengths(const QStringList& names) const;
    SaveResult writeFields(const QStringList& names);
    const Slot& slot(const QString& field) const;

    Page page_;
    std::map<QString, Slot> fields_; // by lower-case name
    std::map<Record, qint64> rowKey_;
    std::map<Record, std::shared_ptr<platform::Database>> dbs_;
    QStringList order_; // bound fields in record order
};

// The window side of the page protocol: where the preference OK returns to,
// and the unloading of the page windows. Supplied by the window layer
// (prefs_pages_ui.cpp installs them); each may be empty.
struct PrefsHooks {
    // PrefsFromLogin was set: the log-in window is destroyed and shown anew.
    std::function<void()> reopenLogin;
    // Otherwise: the maintenance hub is enabled again.
    std::function<void()> enableHub;
    // First step of destroyAll, before the values are written and dropped:
    // unload the windows of the five pages, `last` last (the windows stop
    // listening to the values they showed).
    std::function<void(Page last)> unloadPageWindows;
};

// What a step of the page protocol tells the operator when it refuses: the
// store decides, the page's window shows it. A refusal without a message
// (pressing a page's own tab) shows nothing.
struct PageOutcome {
    bool ok = true;
    bool beep = false;
    std::optional<platform::MsgBoxRequest> message;
    // The field whose box is to take the focus back, when one is to blame.
    QString field;
    explicit operator bool() const { return ok; }

    static PageOutcome refused(platform::MsgBoxRequest message, bool beep = false);
    static PageOutcome refused(std::nullopt_t) {
        PageOutcome r;
        r.ok = false;
        return r;
    }
};

// The "Data Input Error" warning of the POS Settings page; `detail`, when
// given, follows the page's text (the engine's words about the file).
platform::MsgBoxRequest dataInputErrorBox(const QString& detail = {});

// StockLoad's fixed list, as the POS Settings page offers it.
const QStringList& stockLoadChoices();

// The longest text a page's box may store in `field` (the field's own
// size), 0 for no limit or a field the store does not hold.
int lengthLimit(const QString& field);

// --- the pages' number boxes ------------------------------------------------

// What a number box of a page accepts beyond being a number.
enum class NumberRule {
    Any,
    // 1 or more: a font size below 1 draws nothing readable.
    AtLeastOne,
    // -1 (the system's default printer), 0, 1, 2, ...: a position in the
    // list of installed printers.
    PrinterIndex,
    // 1, 2, 3, ...: the drawer's pulse count, which a loop counts up to.
    WholeFromOne,
};
// The whole-number rules stop at the largest 16-bit integer: the readers
// turn the number into an integer.
inline constexpr double kLargestWholeSetting = 32767;

struct NumberField {
    QString fallback; // what the box shows after a refused entry
    NumberRule rule = NumberRule::Any;
};

// The rule of a page's number box, by the field it edits; nullopt for a
// field whose box is not a number box.
std::optional<NumberField> numberField(const QString& field);
// Leaving a page's number box with `text`: accepted (the text kept) or
// refused with the fallback to show. A field that is not a number box
// accepts anything.
NumberCheck checkPageNumber(const QString& field, const QString& text);
// The layout editor's twelve position boxes: any number, else "0.00".
NumberCheck checkLayoutPosition(const QString& text);

// --- the Networking page's data paths ----------------------------------------

// The Networking page's boxes whose texts become parts of a data path (the
// computer and share names, each file's folder and the two file names): the
// box's caption as messages name it ("Computer Name", ...), empty for
// another field.
QString pathPartCaption(const QString& field);
// Why `text` cannot be that part of a path (the data-path rule would refuse
// to open it, or it would lead somewhere else), or an empty text when it
// can. A name is one name: not empty, no \ or /, not "." or "..". A folder
// may hold several folders between backslashes (or none: the share's own
// folder), none of them "." or "..", and no /. Neither may hold NUL.
QString pathPartProblem(const QString& field, const QString& text);

class SettingsStore {
public:
    SettingsStore();
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The page's values, created from the record at the first touch. Throws
    // DbError when the record cannot be read.
    PageValues& page(Page p);
    bool exists(Page p) const;

    // The page that holds a field (std::invalid_argument for a name no page
    // holds), and whether one does.
    static Page pageOf(const QString& field);
    static bool holds(const QString& field);
    static Record recordOf(Page p, const QString& field);

    // The current value of a setting, from the page that holds it (creating
    // that page when it does not exist).
    QVariant value(const QString& field);
    QString text(const QString& field);
    bool flag(const QString& field);
    double number(const QString& field);
    // DrawerASCII and the like: the value in the record as the page last read
    // or wrote it, not the box being edited.
    QString storedText(const QString& field);

    // The data paths of the LocalRecord as the Networking page holds them.
    data::LocalPaths localPaths();

    // A change held by the page until its next write: an edit of a box, or a
    // temporary change by another window. Applies the rules between fields:
    // unticking PrintTax unticks ItemsInclTax on the Printing 1 page. The
    // one-hot flags go through the select functions below.
    void set(const QString& field, const QVariant& value);
    void setFlag(const QString& field, bool on) { set(field, on); }
    void setText(const QString& field, const QString& text) { set(field, text); }

    // --- one-hot choices ---------------------------------------------------
    // Modes are the run-time values, not radio positions. These calls, the
    // restores and ok() are the only ones that set run-time values (each
    // says which); reading a setting changes nothing.
    // Security: 2 user password (Sec4), 1 user name (Sec5), 0 free (Sec6);
    // sets SessionState::SecurityMode.
    void selectSecurity(int securityMode);
    // Rounding: 1 up (Round1), 2 down (Round2), 0 none (Round3), 3 nearest
    // (Round4); sets SettingsSnapshot::RoundingMode.
    void selectRounding(int roundingMode);
    // Item code: true "Inventory No" (YN1), false "Barcode" (YN2).
    void selectItemCode(bool inventoryNo);

    // The restores select the radio matching the stored flags and return the
    // mode selected.
    // Log-in activation: Sec4, else Sec5, else free access.
    int restoreSecurity();
    // Preference entry: Sec4, else Sec5, else Sec6, else nothing (-1).
    int restoreSecurityOnEntry();
    // Round1 up, else Round2 down, else Round4 nearest, else no rounding.
    int restoreRounding();
    // YN1 inventory number (true), else barcode (false).
    bool restoreItemCode();

    // --- derived settings ---------------------------------------------------
    // The cash rounding unit: the number in RoundDoll, 0 when none is chosen.
    double roundingUnit();
    // The item grid's order (TSSortOrder, TSSortOrient) maps through its own
    // fixed lists in sales/item_grid.h: a stored value outside them ends the
    // grid's load instead of picking another order.

    // --- the page protocol --------------------------------------------------
    // Each refuses with the message its window is to show; nothing is shown
    // here except the OK's "Updating Of Settings" notice.
    // The POS Settings page's fourteen number boxes all hold numbers; else
    // "Data Input Error" with a beep, naming the first box that does not
    // (its field takes the focus). A box still empty as it was read passes:
    // its readers take it for 0.
    PageOutcome checkPosNumbers();
    // What a page holds unwritten and cannot be stored: a text longer than
    // its field, and on the Networking page a changed part of a data path
    // that the data-path rule would refuse ("Data Path Error", naming the
    // box). Values as they were read are not judged again.
    PageOutcome checkPage(Page p);
    // Leaving `from` by the tab button of `to`: the checks of `from`, then
    // its write. On success the window layer shows `to` and hides `from`.
    // Pressing a page's own tab is refused without a message.
    PageOutcome leaveByTab(Page from, Page to);
    // OK on `from`: the checks (the POS numbers on that page, then checkPage
    // of every page, `from` first: a refusal writes nothing at all),
    // TaxName, FontsApplied, CurrencySymbol (run-time values), then every
    // change of every page written; only then the return (hooks), the
    // assist notice and destroyAll(from). A refusal leaves every page as it
    // was, with its changes, for another OK.
    PageOutcome ok(Page from);
    // Runs the unloadPageWindows hook, writes whatever a page still holds
    // (`last` last), then drops the pages and the loaded column layout. A
    // page whose write fails is kept with its values, and the refusal says
    // why.
    PageOutcome destroyAll(Page last);

    // The window layer's part of the OK (each hook may be left empty).
    PrefsHooks& hooks() { return hooks_; }

    // --- column layouts ------------------------------------------------------
    // The loaded layout belongs to the Printing 1 page: touching it creates
    // that page; the preference OK drops it with the page. When the page
    // cannot be read, the set as it stands (empty if never loaded).
    ColumnLayout& columns();

private:
    static std::unique_ptr<ColumnLayout> freshColumns();
    PageOutcome writePage(Page p, bool everything = false);
    std::array<std::unique_ptr<PageValues>, kPageCount> pages_;
    std::unique_ptr<ColumnLayout> columns_;
    PrefsHooks hooks_;
};

// The one store of the run.
SettingsStore& settings();
// A fresh store (tests; the pages' values are dropped unwritten).
void resetSettings();

// The tab button caption of a page ("&General", "&Settings", ...).
QString tabCaption(Page p);
// The window caption of a page ("Preferences - General", ...).
QString pageCaption(Page p);

} // namespace bv::settings
