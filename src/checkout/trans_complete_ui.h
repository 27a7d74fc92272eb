// The transaction-complete window: the small "Transaction Complete" notice
// after a commit. Its first activation after the commit releases the stock
// and customer locks the commit kept; Enter hands back to the schedule,
// which ends the sale.
#pragma once

#include "ui/forms_ui.h"

class QLabel;
class QPushButton;

namespace bv::data {
class MultiUserInterlock;
}

namespace bv::checkout {

class TransComplete : public ui::FormBase {
    Q_OBJECT
public:
    TransComplete();

    QLabel* Label1 = nullptr;        // "Transaction Complete"
    QPushButton* Command1 = nullptr; // the default button, out of sight

    // Set by the commit that shows the window: its first activation then
    // releases the locks the commit kept, on this interlock.
    void releaseAfterCommit(data::MultiUserInterlock* interlock) { release_ = interlock; }

    void Form_Load() override;
    void Form_Activate() override;
    void Command1_Click(); // Enter

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    data::MultiUserInterlock* release_ = nullptr;
};

} // namespace bv::checkout
