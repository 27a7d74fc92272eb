#include "platform/dialogs.h"

namespace bv::platform {

namespace {

bool hasButton(MsgButtons buttons, MsgResult r) {
    switch (buttons) {
    case MsgButtons::Ok:
        return r == MsgResult::Ok;
    case MsgButtons::OkCancel:
        return r == MsgResult::Ok || r == MsgResult::Cancel;
    case MsgButtons::YesNo:
        return r == MsgResult::Yes || r == MsgResult::No;
    case MsgButtons::YesNoCancel:
        return r == MsgResult::Yes || r == MsgResult::No || r == MsgResult::Cancel;
    }
    return false;
}

// With no backend installed the program must still run to the end of a
// sequence (a headless start, a logic test that forgot its script), so every
// box takes the answer Enter would give.
class DefaultBackend : public DialogBackend {
public:
    MsgResult msgBox(const MsgBoxRequest& req) override { return effectiveDefault(req); }
    InputBoxResult inputBox(const InputBoxRequest&) override { return {}; }
};

DefaultBackend& defaultBackend() {
    static DefaultBackend backend;
    return backend;
}

DialogBackend*& current() {
    static DialogBackend* backend = &defaultBackend();
    return backend;
}

std::function<void()>& beforeBox() {
    static std::function<void()> hook;
    return hook;
}

std::function<void()>& afterBox() {
    static std::function<void()> hook;
    return hook;
}

void boxAsked() {
    if (beforeBox()) beforeBox()();
}

void boxAnswered() {
    if (afterBox()) afterBox()();
}

} // namespace

MsgResult effectiveDefault(const MsgBoxRequest& req) {
    if (hasButton(req.buttons, req.defaultButton)) return req.defaultButton;
    // The request's default is Ok, which a Yes/No box does not have: its
    // first button is then the default, as on the real boxes.
    switch (req.buttons) {
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel:
        return MsgResult::Yes;
    case MsgButtons::Ok:
    case MsgButtons::OkCancel:
        break;
    }
    return MsgResult::Ok;
}

DialogBackend* setDialogBackend(DialogBackend* backend) {
    DialogBackend* previous = current();
    current() = backend ? backend : &defaultBackend();
    return previous;
}

MsgResult MsgBox(const MsgBoxRequest& req) {
    boxAsked();
    const MsgResult answer = current()->msgBox(req);
    boxAnswered();
    return answer;
}

void MsgBox(const QString& text, MsgIcon icon, const QString& title) {
    MsgBoxRequest req;
    req.text = text;
    req.title = title;
    req.icon = icon;
    req.buttons = MsgButtons::Ok;
    req.defaultButton = MsgResult::Ok;
    MsgBox(req);
}

bool AskYesNo(const QString& text, const QString& title, MsgIcon icon, bool defaultNo) {
    MsgBoxRequest req;
    req.text = text;
    req.title = title;
    req.icon = icon;
    req.buttons = MsgButtons::YesNo;
    req.defaultButton = defaultNo ? MsgResult::No : MsgResult::Yes;
    return MsgBox(req) == MsgResult::Yes;
}

InputBoxResult InputBox(const InputBoxRequest& req) {
    boxAsked();
    InputBoxResult answer = current()->inputBox(req);
    boxAnswered();
    return answer;
}

void setBeforeBox(std::function<void()> hook) {
    beforeBox() = std::move(hook);
}

void setAfterBox(std::function<void()> hook) {
    afterBox() = std::move(hook);
}

DialogScript::DialogScript() : previous_(setDialogBackend(this)) {}

DialogScript::~DialogScript() {
    setDialogBackend(previous_);
}

DialogScript& DialogScript::answer(MsgResult r) {
    Answer a;
    a.result = r;
    answers_.push_back(a);
    return *this;
}

DialogScript& DialogScript::input(const QString& text) {
    Answer a;
    a.isInput = true;
    a.input = {true, text};
    answers_.push_back(a);
    return *this;
}

DialogScript& DialogScript::cancelInput() {
    Answer a;
    a.isInput = true;
    answers_.push_back(a);
    return *this;
}

std::vector<QString> DialogScript::texts() const {
    std::vector<QString> out;
    for (const Shown& s : shown_)
        if (!s.isInput) out.push_back(s.msg.text);
    return out;
}

MsgResult DialogScript::msgBox(const MsgBoxRequest& req) {
    Shown s;
    s.msg = req;
    shown_.push_back(s);
    // A copy: the hook may itself show a box, which grows shown_.
    if (onShow) onShow(s);

    // A queued input answer or a button the box does not have means the
    // program showed its boxes in another order than the test expects; the
    // answer is not spent, so the test sees both the surprise and the
    // leftover.
    if (answers_.empty() || answers_.front().isInput ||
        !hasButton(req.buttons, answers_.front().result)) {
        ++unexpected_;
        return effectiveDefault(req);
    }
    MsgResult r = answers_.front().result;
    answers_.pop_front();
    return r;
}

InputBoxResult DialogScript::inputBox(const InputBoxRequest& req) {
    Shown s;
    s.isInput = true;
    s.in = req;
    shown_.push_back(s);
    if (onShow) onShow(s);

    if (answers_.empty() || !answers_.front().isInput) {
        ++unexpected_;
        return {};
    }
    InputBoxResult r = answers_.front().input;
    answers_.pop_front();
    return r;
}

} // namespace bv::platform
