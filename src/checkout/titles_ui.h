// The titles window "Title and Footers": this sale's print title and two
// footers. Its three boxes are where the prints read them; the charge
// summary's type choice fills them with the defaults of the sale type
// (loading the window hidden), and the operator may alter them here for this
// sale alone.
#pragma once

#include "checkout/titles_footers.h"
#include "ui/forms_ui.h"

class QLineEdit;
class QPushButton;

namespace bv::ui {
class WindowKeys;
}

namespace bv::checkout {

class Form21 : public ui::FormBase {
    Q_OBJECT
public:
    Form21();

    QLineEdit* Text8 = nullptr;      // SaleTitle
    QLineEdit* Text7 = nullptr;      // SaleFooter1
    QLineEdit* Text1 = nullptr;      // SaleFooter2
    QPushButton* Command1 = nullptr; // "&OK", the default button
    QPushButton* Command2 = nullptr; // "&Reset", the cancel button

    SaleTitles titles() const;
    // The defaults of a sale type into the boxes (any other text changes
    // nothing). False for a text that is no sale type.
    bool applyDefaults(const QString& saleType);

    void Form_Load() override;
    void Command1_Click(); // OK
    void Command2_Click(); // Reset

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ui::WindowKeys* keys_ = nullptr;
};

} // namespace bv::checkout
