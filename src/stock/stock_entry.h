// The stock window's records without its widgets: the selection, the boxes
// of its current row bound to the row's fields, the pricing engine over the
// price block, and the record lifecycle: browse, edit and add, the four
// moves and their recoveries, Quick Update, Delete and the Group sort.
//
// Binding. Showing a row puts its stored values in the boxes and runs no
// rule, and remembers what each box showed. A box is pending while it
// differs from that (numbers by value, so "12.5" shown as "12.50" is no
// change). Storing a row, by Update or by leaving it for another row, writes
// the pending fields alone, in one UPDATE by the row's key: a field another
// till changed meanwhile (a stock count a sale took off) stays as stored.
//
// Messages and beeps go through the platform's seams; what the window does
// with its controls (which are enabled, where the focus goes) it derives
// from state() and the requests below.
#pragma once

#include "data/interlock.h"
#include "data/value_list.h"
#include "settings/box_texts.h"
#include "stock/pricing_model.h"
#include "stock/stock_lists.h"
#include "stock/stock_selection.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace bv::stock {

// The item boxes of the data-entry panel that no pricing rule reads.
enum class ItemBox {
    Group,    // GroupCombo  Group
    Item,     // Text1       Item
    Category, // Text28      Category
    Script,   // Text3       LongDescript
    Barcode,  // Text8       BarcodeNo
    StockNo,  // Text2       StockNo
    Supplier, // Combo9      Supplier
    Unit,     // Text5       Unit
    MinStock, // Text13      LowStockAlarm
    Reorder,  // Text37      Reorder
    Notes,    // Text20      Notes
    User1,    // Text30      UserDef1A
    User2,    // Text42      UserDef2A
    User3,    // Text43      UserDef3A
    User4,    // Text44      UserDef4A
    User5,    // Text45      UserDef5A
    Count
};
inline constexpr std::size_t kItemBoxes = static_cast<std::size_t>(ItemBox::Count);

enum class EntryState {
    Browse,
    Edit,
    Add,
    // An Add that failed: the boxes are locked and only Cancel (or another
    // Add) leads on.
    AddFailed,
};

enum class Move { First, Prev, Next, Last };

// What the window reads of the settings, at its activation.
struct StockEntrySettings {
    QString ProfitDef;
    QString MinStockDef;
    QString ReorderDef;
    std::array<QString, kLevels> TaxDef;  // TaxDef, TaxDefB, TaxDefC, TaxDefS
    std::array<QString, kLevels> Tax2Def; // Tax2Def ..
    bool InclTaxInPrice = false;
    bool DefaultAutoFill = false;
    bool StockPriceEntry = false;
    PricingSettings pricing;
};

// The same from the settings store (the General page holds them).
StockEntrySettings readStockEntrySettings();

class StockEntry {
public:
    // `interlock` null: the Global record could not be opened (`lockError`
    // says why), and Add and Delete refuse.
    StockEntry(std::shared_ptr<platform::Database> stock, data::MultiUserInterlock* interlock,
               QString lockError = {});
    ~StockEntry();
    StockEntry(const StockEntry&) = delete;
    StockEntry& operator=(const StockEntry&) = delete;

    StockSelection& selection() { return selection_; }
    PricingModel& price() { return price_; }
    const PricingModel& price() const { return price_; }
    EntryState state() const { return state_; }
    bool holdsLock() const { return lock_.has_value(); }

    StockEntrySettings settings;

    // --- the item boxes --------------------------------------------------------
    const QString& text(ItemBox b) const { return items_.text(b); }
    void setText(ItemBox b, const QString& t) { items_.assign(b, t); }
    // The Supplier box's list, rebuilt by each Add.
    QStringList supplierList;

    // --- binding ---------------------------------------------------------------
    // Shows the current row as it is stored now (empty boxes for none),
    // running no rule, and remembers each value.
    void showCurrent();
    // The fields whose boxes differ from what was shown, in table order;
    // with any of them the stock value shown, when the row holds another.
    QStringList pendingFields() const;
    // Writes them to the current row (`withValue`: the stock value shown
    // also when nothing else is written). False when the file refused them,
    // or the operator chose not to store a row that would sell for nothing at
    // a price level: the operator has been told and the boxes keep what was
    // typed. A row deleted at another till meanwhile drops them (with a
    // message) and gives true. Nothing is written for an Add's new row.
    bool storePending(bool withValue = false);

    // --- what the window shows besides the boxes ------------------------------
    QString orderLabel = QStringLiteral("0");  // StockOrderLabel
    QString recordCount = QStringLiteral("0"); // StockRecordCount
    QString searchText;                        // SearchText
    bool countRecords = false;                 // "Count Records?"
    // "Ed&it" may be pressed: the sorts and queries other than the Group sort
    // disable it until an Add starts.
    bool editAllowed() const { return editAllowed_; }
    // The last below-cost check, levels A, B and C: yellow when set.
    const std::array<bool, 3>& belowCostFlags() const { return belowCost_; }
    // The focus is to go to the Group box (when it is enabled); cleared by
    // the read.
    bool takeGroupFocus();
    // A store was refused for a number box that holds no number: the box
    // now holds "0.00" and the focus is to go back to it. Cleared by the read.
    std::optional<std::variant<ItemBox, PriceBox>> takeNumberRefusal();

    // --- the window's own variables ----------------------------------------------
    int RestartCounter = 0;
    QString TempSupplier;
    bool BypassEOF = false;

    // --- operations -----------------------------------------------------------
    // Every activation: the counter, the guards, the Group sort (unless back
    // from the ticket writer) and Price mode when the settings ask for it.
    void activate(bool backFromTicketWriter);
    // The four moves. Next gives whether it came to another row (false on
    // the last row, where it stays, and after its recovery).
    bool move(Move m);
    // A failed Next's recovery: the Group order, on its last row, counted.
    void onErrMoveLast();
    // The Group sort and the Item sort. The Group sort of a selection that
    // stands before its first row does nothing unless BypassEOF is set.
    void sortByGroup();
    void sortByItem();

    // --- sorts, queries and search ---------------------------------------------
    // One of the eleven orders or the three fixed queries (the fixed queries
    // ordered by the "Sort by" text `sortBy`). What is pending is stored
    // first; a selection the file refuses is told, and then the selection,
    // the label, the flags and the count stay as they were. False when it did
    // not run.
    bool runSort(StockOperation op, const QString& sortBy = {});
    // A choice in the "Sort by" list: its sort (none for "StockValue"), and
    // StockQueryMode cleared.
    void chooseSort(const QString& choice);
    // "Run &Query". A query that cannot run is told ("Incomplete Query") and
    // changes nothing; `problem` then says why, for the window's focus.
    bool runQuery(const QueryBoxes& boxes, std::optional<QueryProblem>* problem = nullptr);
    // "Count Records?" ticked: the number of rows of the selection now.
    void countNow();

    // The search frame: a field chosen fills the value list from the whole
    // table and finds the rows of its first entry; a change of SearchText
    // chooses the first entry that begins with it (none: the selection
    // stays); an entry chosen, by either, finds the rows that hold it.
    void chooseSearchField(data::StockField field);
    void searchTextChanged(const QString& text);
    void chooseSearchEntry(int index);
    std::optional<data::StockField> searchField() const { return searchField_; }
    const data::ValueList& searchValues() const { return searchValues_; }
    // The chosen entry of the value list; -1 for none.
    int searchIndex() const { return searchIndex_; }
    // "&Add Item": takes the stock write lock first (a wait that gives up
    // shows "Stock Database Busy" and starts nothing), then starts a new row
    // with the defaults. `groupTitle1` is the title of group 1; `suppliers`
    // reads the supplier companies (it may throw DbError). False when no new
    // row was started.
    using SupplierReader = std::function<QStringList()>;
    bool add(const QString& groupTitle1, const SupplierReader& suppliers);
    // "&Update" of an Add or an Edit. False when the file refused the row:
    // the state and what was typed stay (an Add keeps the lock).
    bool update();
    // "&Cancel" of an Add (also after a failed one): the new row is dropped.
    void cancel();
    // "Ed&it".
    void beginEdit();
    // "&Delete", after its question.
    void deleteCurrent();
    // "Quick &Update": stores the changes made while browsing.
    void quickUpdate();
    // "Cl&ose", before the window goes: stores what is pending and re-reads
    // the selection without moving. False when the store was refused (the
    // window stays).
    bool close();

private:
    void load(const std::function<QVariant(const QString&)>& value, bool blank);
    // The current row read afresh: false when there is none, it is gone or
    // it could not be read.
    bool readCurrentRow();
    // The boxes from the current row as last read (`there`), else blank.
    void loadCurrent(bool there);
    void remember();
    QString boundText(std::size_t i) const;
    QVariant boundValue(std::size_t i) const;
    std::vector<std::pair<QString, QVariant>> fieldsToWrite(bool all, bool withValue = false) const;
    // Before a row is stored with Price B, Price C or Special at 0.00 while
    // Price A is not, the operator is asked (No is the default); false when
    // it is not to be stored. A stored row (`all` false) is asked about only
    // when its prices are among `fields`.
    bool zeroLevelsAccepted(const std::vector<std::pair<QString, QVariant>>& fields, bool all);
    // The current row is there and its Group is not empty.
    bool rowShown();
    // Stores what is pending, then runs `order` afresh. False when the store
    // was refused. Throws DbError when the selection cannot be read.
    bool reread(const StockOrder& order);
    // reread() with the file's refusal told; the new selection is read
    // under `read`, begun once what was pending is stored, for the caller to
    // read the row it shows under it too.
    bool replaceSelection(const StockOrder& order, std::optional<platform::ReadTransaction>& read);
    // The sort step of `op` with `order`: the selection replaced, then the
    // label, the flags, the count and the first row (the last one, counted,
    // for `onLastRow`), under the read `begun` when the caller began it
    // (with nothing pending to store).
    bool runOperation(StockOperation op, const StockOrder& order, bool onLastRow = false,
                      std::optional<platform::ReadTransaction>* begun = nullptr);
    // The rows of the chosen search entry.
    void find(int index);
    bool step(Move m, bool advance);
    // The Group order run afresh (on its last row, counted, for a failed
    // Next), the focus to the Group box and a beep.
    void showGroupOrder(bool onLastRow, std::optional<platform::ReadTransaction>* begun = nullptr);
    void recover(Move m);
    void checkBelowCost();
    bool takeLock();
    void releaseLock();
    void startAdd(const QString& groupTitle1, const SupplierReader& suppliers);
    // The Add failure path; true when it started the Add again and that
    // succeeded.
    bool addFailed(const QString& why);
    void reportStoreFailure(const platform::DbError& e);
    // The typed number boxes to be stored (`all`, or those pending) hold
    // numbers; else the first that does not gets the number check's
    // fallback and false.
    bool numbersReady(bool all);

    StockSelection selection_;
    PricingModel price_;
    settings::BoxTexts<ItemBox, kItemBoxes> items_;
    std::vector<QString> shown_; // what each bound box showed, by binding
    data::MultiUserInterlock* interlock_;
    QString lockError_;
    std::optional<data::WriteLockGuard> lock_;
    EntryState state_ = EntryState::Browse;
    std::array<bool, 3> belowCost_{};
    bool groupFocus_ = false;
    std::optional<std::variant<ItemBox, PriceBox>> numberRefusal_;
    bool editAllowed_ = true;
    std::optional<data::StockField> searchField_;
    data::ValueList searchValues_;
    int searchIndex_ = -1;
};

// The messages of the window's records, in its own words.
QString stockBusyMessage(const QString& what);

} // namespace bv::stock
