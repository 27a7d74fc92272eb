// The group-title window "Inventory Group Titles": the editor of the twenty
// inventory group titles and, loaded hidden, the store other windows read
// them from (title N is the text of box N). Closing it saves what was edited.
#pragma once

#include "platform/dialogs.h"
#include "ui/forms_ui.h"

#include <QStringList>

#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace bv::ui {
class ToolIcon;
class WindowKeys;
} // namespace bv::ui

namespace bv::sales {

class GroupTitleStore;

class Form2 : public ui::FormBase {
    Q_OBJECT
public:
    Form2();
    ~Form2() override;

    static constexpr int kTitles = 20;

    // Box n (1..20), bound to Group01..Group20.
    QLineEdit* Text(int n) const;
    // The twenty titles as the boxes hold them.
    QStringList titles() const;
    QString title(int n) const;

    QPushButton* Command1 = nullptr; // "&OK", the default button
    ui::ToolIcon* Image1 = nullptr;  // help

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;

    // Captions the sales screen's group buttons from the boxes, focuses group
    // button 1 and closes this window (saving the titles). A failed save
    // leaves the window open.
    void MenuCaptions();

    void Command1_Click(); // OK
    void Image1_Click();   // help

    // Saves the edited titles and unloads the window. False (and the window
    // stays, with the typed titles) when the titles could not be saved.
    bool closeStore();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Writes the titles edited since the window was made. False when the
    // record refused them (nothing is written then), with the box to show.
    bool saveTitles(platform::MsgBoxRequest* refusal = nullptr);

    std::array<QLineEdit*, kTitles> boxes_{};
    std::unique_ptr<GroupTitleStore> store_;
    ui::WindowKeys* keys_ = nullptr;
};

} // namespace bv::sales
