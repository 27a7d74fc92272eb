// The transaction-complete window: the small "Transaction Complete" notice
// after a commit (whose locks are already free when it comes up); Enter hands
// back to the schedule, which ends the sale.
#pragma once

#include "ui/forms_ui.h"

class QLabel;
class QPushButton;

namespace bv::checkout {

class TransComplete : public ui::FormBase {
    Q_OBJECT
public:
    TransComplete();

    QLabel* Label1 = nullptr;        // "Transaction Complete"
    QPushButton* Command1 = nullptr; // the default button, out of sight

    void Form_Load() override;
    void Form_Activate() override;
    void Command1_Click(); // Enter

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

} // namespace bv::checkout
