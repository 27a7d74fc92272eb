// Message boxes and input boxes. Every one the program shows goes through
// here, never straight to QMessageBox, so that tests can answer them and
// logic code can ask a question without a widget in sight.
//
// The window layer installs the real boxes (installWidgetDialogs, in
// dialogs_ui.cpp). Tests install a DialogScript, which answers each box from
// a queue and records what was shown.
#pragma once

#include <QString>

#include <deque>
#include <functional>
#include <vector>

namespace bv::platform {

enum class MsgIcon { None, Critical, Question, Warning, Information };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgResult { Ok, Cancel, Yes, No };

struct MsgBoxRequest {
    QString text;
    QString title;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    // The answer that Enter gives: for Yes/No boxes Yes unless told otherwise.
    MsgResult defaultButton = MsgResult::Ok;
};

// The answer Enter gives on this box: its defaultButton when the box has that
// button, else its first button (Yes on a Yes/No box left at the Ok default).
MsgResult effectiveDefault(const MsgBoxRequest& req);

struct InputBoxRequest {
    QString prompt;
    QString title;
    QString defaultText;
    bool masked = false; // password entry: typed characters are not shown
};

struct InputBoxResult {
    bool accepted = false; // OK pressed; Cancel or closing the box gives false
    QString text;          // what was typed (empty on Cancel)
};

// The implementation in force.
class DialogBackend {
public:
    virtual ~DialogBackend() = default;
    virtual MsgResult msgBox(const MsgBoxRequest& req) = 0;
    virtual InputBoxResult inputBox(const InputBoxRequest& req) = 0;
};

// Installs a backend; returns the one in place. nullptr restores the default,
// which answers every box with its default button (and Cancel for input).
DialogBackend* setDialogBackend(DialogBackend* backend);

MsgResult MsgBox(const MsgBoxRequest& req);
// The common forms.
void MsgBox(const QString& text, MsgIcon icon, const QString& title);
// A Yes/No question; `defaultNo` makes No the answer of Enter.
bool AskYesNo(const QString& text, const QString& title, MsgIcon icon = MsgIcon::Question,
              bool defaultNo = false);
InputBoxResult InputBox(const InputBoxRequest& req);

// Called each time a message or input box is about to be asked, and each time
// one has been answered, whichever backend answers it: while a box is up the
// window layer runs no activation and takes no window system's move of the
// keyboard for the operator's, and once it is answered it gives the keyboard
// back to the window in use, which a box closing does not do by itself.
void setBeforeBox(std::function<void()> hook);
void setAfterBox(std::function<void()> hook);

// A scripted backend for tests: each box takes the next answer in the queue.
// A box shown with no answer queued is recorded as unexpected and answered
// with its default; the test then fails on `unexpected()`.
class DialogScript : public DialogBackend {
public:
    DialogScript();
    ~DialogScript() override; // puts back the backend it replaced

    DialogScript& answer(MsgResult r);
    DialogScript& input(const QString& text); // OK with this text
    DialogScript& cancelInput();

    struct Shown {
        bool isInput = false;
        MsgBoxRequest msg;
        InputBoxRequest in;
    };
    const std::vector<Shown>& shown() const { return shown_; }
    // The texts of the message boxes shown, in order.
    std::vector<QString> texts() const;
    int unexpected() const { return unexpected_; }
    // Answers not used by the end of the test.
    size_t pending() const { return answers_.size(); }
    // Called as each box is shown, before it is answered (tests can check the
    // state of windows while a box is up).
    std::function<void(const Shown&)> onShow;

    MsgResult msgBox(const MsgBoxRequest& req) override;
    InputBoxResult inputBox(const InputBoxRequest& req) override;

private:
    struct Answer {
        bool isInput = false;
        MsgResult result = MsgResult::Ok;
        InputBoxResult input;
    };
    std::deque<Answer> answers_;
    std::vector<Shown> shown_;
    int unexpected_ = 0;
    DialogBackend* previous_ = nullptr;
};

} // namespace bv::platform
