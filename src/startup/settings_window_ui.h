// The settings summary "Settings". A stand-in until the settings window is
// built: it opens from the price computer's "&Settings" and its Close gives
// the price computer back its controls. It shows no settings and changes
// none.
#pragma once

#include "ui/forms_ui.h"

class QPushButton;

namespace bv::ui {
class WindowKeys;
}

namespace bv::startup {

class Form13 : public ui::FormBase {
    Q_OBJECT
public:
    Form13();
    QPushButton* CloseButton = nullptr; // "&Close"

    void CloseButton_Click();

private:
    ui::WindowKeys* keys_ = nullptr;
};

} // namespace bv::startup
