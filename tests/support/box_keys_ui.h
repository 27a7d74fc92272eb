// The real message and input boxes answered by keys, as the operator answers
// them: each box that comes up takes the next answer of the queue (keys typed
// on it), and what was shown is kept, with the program's windows that were
// up beside it. A box with no answer queued, or one that the keys left open
// for long, is closed by Escape and counted, so that a fault fails the test
// rather than hanging it.
#pragma once

#include "ui/forms_ui.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <deque>
#include <functional>
#include <vector>

namespace bv::test {

class BoxKeys {
public:
    struct Seen {
        QString title;
        QString text;             // a message box's text, an input box's prompt
        QStringList windowsUp;    // the program's windows shown beside it, by class
        QRect geometry;           // the box's own
        QPointer<QWidget> owner;  // the window it stands over
    };

    BoxKeys() {
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start(20);
    }

    // Keys typed on the next box: text first (into an input box), then one
    // key (Return, Escape, or a button's letter such as N). `check` runs
    // while the box is up, before the keys.
    BoxKeys& answer(Qt::Key key, const QString& text = {},
                    std::function<void(QWidget*)> check = {}) {
        answers_.push_back({key, text, std::move(check)});
        return *this;
    }
    // Return on every box titled `title` that comes up with nothing else
    // queued (Yes to each "Next page?" until the last page).
    void keepAnswering(const QString& title, Qt::Key key) {
        standingTitle_ = title;
        standingKey_ = key;
    }

    const std::vector<Seen>& seen() const { return seen_; }
    QStringList titles() const {
        QStringList t;
        for (const Seen& s : seen_)
            t << s.title;
        return t;
    }
    // Boxes shown with no answer, or left open by their keys.
    int unexpected() const { return unexpected_; }
    size_t pending() const { return answers_.size(); }

private:
    struct Answer {
        Qt::Key key;
        QString text;
        std::function<void(QWidget*)> check;
    };

    static QStringList windowsUp() {
        QStringList up;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            const auto* form = qobject_cast<const ui::FormBase*>(w);
            if (form && form->isVisible()) up << QString::fromLatin1(form->metaObject()->className());
        }
        up.sort();
        return up;
    }

    void tick() {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || !box->isVisible()) return;
        if (box == current_) {
            // The keys were given: a box still up well after them failed.
            if (++waited_ > 1500) { // 30 s
                ++unexpected_;
                qWarning("a box stayed up after its keys: %s", qPrintable(box->windowTitle()));
                if (auto* d = qobject_cast<QDialog*>(box)) d->reject();
            }
            return;
        }
        current_ = box;
        waited_ = 0;
        Seen s;
        s.title = box->windowTitle();
        if (auto* m = qobject_cast<QMessageBox*>(box))
            s.text = m->text();
        else if (auto* prompt = box->findChild<QLabel*>(QStringLiteral("prompt")))
            s.text = prompt->text();
        s.windowsUp = windowsUp();
        s.geometry = box->geometry();
        if (QWindow* self = box->windowHandle(); self && self->transientParent())
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->windowHandle() == self->transientParent()) s.owner = w;
        seen_.push_back(s);

        Answer a;
        if (!answers_.empty()) {
            a = std::move(answers_.front());
            answers_.pop_front();
        } else if (!standingTitle_.isEmpty() && s.title == standingTitle_) {
            a.key = standingKey_;
        } else {
            ++unexpected_;
            qWarning("a box came up with no answer: %s: %s", qPrintable(s.title),
                     qPrintable(s.text));
            a.key = Qt::Key_Escape;
        }
        if (a.check) a.check(box);
        if (!a.text.isEmpty()) {
            if (auto* entry = box->findChild<QLineEdit*>()) QTest::keyClicks(entry, a.text);
        }
        // An input box takes its keys in its entry; a message box takes them
        // itself (a button's letter, Return for its default button).
        QWidget* target = box;
        if (qobject_cast<QMessageBox*>(box) == nullptr)
            if (auto* entry = box->findChild<QLineEdit*>()) target = entry;
        QTest::keyClick(target, a.key);
    }

    QTimer timer_;
    std::deque<Answer> answers_;
    std::vector<Seen> seen_;
    QPointer<QWidget> current_;
    int waited_ = 0;
    int unexpected_ = 0;
    QString standingTitle_;
    Qt::Key standingKey_ = Qt::Key_Return;
};

} // namespace bv::test
