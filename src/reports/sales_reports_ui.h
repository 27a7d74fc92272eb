// The sales reports window "Sales Reports": two frames, "Sales Records" over
// the sales lines and "Sales Summary" over the summaries, each with its
// filter, sort, "All Items" tick, Generate and outputs; one "Report Dates"
// frame for both; the "Export Dataset" frame; the trash icons and the
// report-engine buttons.
//
// The window is thin: it reads its controls into each frame's FrameState
// and the ReportDates, and the logic (sales_query.h, report_selections.h)
// builds and runs the query. A frame's four outputs are enabled only by a
// Generate of that frame that went through, and every output disables all
// eight once it goes ahead, so each output stands on a Generate of its own.
//
// One class serves both forms of the window: made while ReportsUseCrystal
// is set, it carries the report-engine buttons of an installed engine;
// otherwise each frame has the one "Crystal" button that says the engine is
// not installed. The hub sets the flag by the engine in force.
#pragma once

#include "reports/report_engine_buttons.h"
#include "reports/sales_listing.h"
#include "reports/sales_query.h"
#include "ui/forms_ui.h"

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace bv::ui {
class ToolIcon;
class WindowKeys;
} // namespace bv::ui

namespace bv::reports {

class SalesReports;

class Form16 : public ui::FormBase {
    Q_OBJECT
public:
    Form16();
    ~Form16() override;

    // Made with the report-engine buttons (ReportsUseCrystal when made).
    bool enginePresent() const { return enginePresent_; }

    // The controls of one frame; both frames are built alike.
    struct FrameControls {
        QGroupBox* frame = nullptr;
        QComboBox* queryBy = nullptr;    // SalesQueryBy, SummaryQueryBy
        QComboBox* userList = nullptr;   // UserQueryName, UserQueryName1
        QComboBox* typeList = nullptr;   // UserQueryName2 (summaries only)
        QComboBox* typedValue = nullptr; // SalesQueryValue, SummaryQueryValue
        QComboBox* sortBy = nullptr;     // SalesSortBy, SummarySortBy
        QRadioButton* ascending = nullptr;
        QRadioButton* descending = nullptr;
        QCheckBox* allItems = nullptr; // AllSalesItems, AllSummaryItems
        ui::ToolIcon* trash = nullptr; // "Trash Sales Records", "Trash Summary Records"
        QPushButton* generate = nullptr;
        QPushButton* view = nullptr;
        QPushButton* print = nullptr;
        QGroupBox* options = nullptr; // "All Items Options"
        QRadioButton* shortReport = nullptr;
        QRadioButton* fullReport = nullptr;
        std::vector<QPushButton*> engineButtons;
        QPushButton* toSpreadsheet = nullptr; // "S&ales to XL", "S&ummary to XL"
        QPushButton* toText = nullptr;        // "Sa&les Text", "Su&mmary Text"
    };
    FrameControls& controls(Frame frame) { return frame == Frame::SalesLines ? sales_ : summary_; }

    // The design's names.
    QLineEdit* ReportStartBox = nullptr;
    QLineEdit* ReportEndBox = nullptr;
    QCheckBox* AllDates = nullptr;
    ui::ToolIcon* DatesHelp = nullptr;
    QComboBox* SalesQueryBy = nullptr;
    QComboBox* UserQueryName = nullptr;
    QComboBox* SalesQueryValue = nullptr;
    QComboBox* SalesSortBy = nullptr;
    QCheckBox* AllSalesItems = nullptr;
    QRadioButton* SalesShortReport = nullptr;
    QRadioButton* SalesFullReport = nullptr;
    QComboBox* SummaryQueryBy = nullptr;
    QComboBox* UserQueryName1 = nullptr;
    QComboBox* UserQueryName2 = nullptr;
    QComboBox* SummaryQueryValue = nullptr;
    QComboBox* SummarySortBy = nullptr;
    QCheckBox* AllSummaryItems = nullptr;
    QRadioButton* SummaryShortReport = nullptr;
    QRadioButton* SummaryFullReport = nullptr;
    QPushButton* Command16 = nullptr; // "&View"
    QPushButton* Command21 = nullptr; // "Vie&w"
    QPushButton* Command1 = nullptr;  // "&Close", the default button
    // The spreadsheet exports' own buttons, never shown: "S&ales to XL" and
    // "S&ummary to XL" press them.
    QPushButton* SalesToXL = nullptr;
    QPushButton* SummaryToXL = nullptr;
    // Shown while a spreadsheet export fills its rows.
    QGroupBox* StopExportFrame = nullptr;
    QRadioButton* StopExportOption = nullptr; // "Stop Export to Excel?"
    // How far a long output has come; shown while one runs.
    QProgressBar* Progress = nullptr;

    // The eight outputs, in the order of the design's table.
    std::array<QPushButton*, 8> outputs() const;

    // The two selections and the state of the last Generates.
    SalesReports& reports() { return *reports_; }
    FrameState& state(Frame frame) {
        return frame == Frame::SalesLines ? salesState_ : summaryState_;
    }

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;

    void Generate(Frame frame);
    void Command1_Click(); // Close
    void ViewSalesLines();
    void PrintSalesLines();
    void ViewSalesSummary();
    void PrintSalesSummary();
    void SalesToXL_Click();
    void SummaryToXL_Click();
    void SalesText_Click();
    void SummaryText_Click();
    void Trash(Frame frame);
    void DatesHelp_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildFrame(Frame frame, int left);
    void buildExports();
    void kindPicked(Frame frame, const QString& caption);
    void showValueInput(Frame frame, ValueInput input);
    void allItemsTicked(Frame frame);
    void allDatesTicked();
    void readControls(Frame frame);
    ReportDates readDates() const;
    void setOutputs(Frame frame, bool enabled);
    void disableOutputs();
    // The frames, the dates and Close, while an output walks its rows.
    void lockWindow(bool locked);
    // The request of a view or print of `frame`'s last Generate, stamped
    // now; the outputs are disabled, as each stands on a Generate of its own.
    ListingRequest outputRequest(Frame frame, ReportTarget target);
    void view(Frame frame);
    void print(Frame frame);
    void toSpreadsheet(Frame frame);
    void toText(Frame frame);
    // Between the rows of a long output: the progress shown and the events
    // of the window handled now and then; false once the stop option is
    // taken, for the spreadsheet export that shows it.
    std::function<bool(int)> betweenRows(int total, bool stoppable);
    void Form_Resize();

    bool enginePresent_ = false;
    FrameControls sales_;
    FrameControls summary_;
    FrameState salesState_{Frame::SalesLines};
    FrameState summaryState_{Frame::Summaries};
    std::unique_ptr<SalesReports> reports_;
    std::vector<std::pair<QPushButton*, EngineButton>> engine_;
    ui::WindowKeys* keys_ = nullptr;
};

} // namespace bv::reports
