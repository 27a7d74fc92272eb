#include "sales/scan_keys_ui.h"

#include "checkout/charge_summary_ui.h"
#include "core/sale_flow.h"
#include "core/state.h"
#include "platform/seams.h"
#include "sales/barcode_reader_ui.h"
#include "sales/price_computer_ui.h"
#include "sales/sales_screen_ui.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaObject>

namespace bv::sales {

ScanKeyBuffer& ScanKeyBuffer::instance() {
    static ScanKeyBuffer* buffer = [] {
        auto* b = new ScanKeyBuffer();
        b->setParent(qApp);
        return b;
    }();
    return *buffer;
}

void ScanKeyBuffer::arm() {
    armed_ = true;
    // Installed again, so that it comes first: the filter installed last is
    // asked first, and the windows' own key handling is installed as each
    // window is made.
    qApp->removeEventFilter(this);
    qApp->installEventFilter(this);
}

void ScanKeyBuffer::reset() {
    armed_ = false;
    held_.clear();
}

bool ScanKeyBuffer::isSaleWindow(const QWidget* window) {
    return qobject_cast<const Form55*>(window) || qobject_cast<const Form19*>(window) ||
           qobject_cast<const Form1*>(window);
}

bool ScanKeyBuffer::eventFilter(QObject* watched, QEvent* event) {
    if (!armed_) return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || !isSaleWindow(w->window())) return false;
        if (event->type() == QEvent::KeyPress) {
            const auto& k = static_cast<const QKeyEvent&>(*event);
            held_.push_back({k.key(), k.modifiers(), k.text()});
        }
        return true;
    }
    case QEvent::Hide:
        // The price computer has posted its line or given it up.
        if (qobject_cast<Form55*>(watched)) {
            // Twice round the queue: after whatever the line's end queued
            // (the reader's or the schedule's activation) has run.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    QMetaObject::invokeMethod(
                        this, [this] { checkAfterPriceComputer(); }, Qt::QueuedConnection);
                },
                Qt::QueuedConnection);
        }
        return false;
    case QEvent::Show:
        // The sale has gone to the charge summary: a scan begun before that
        // belongs to no line of it, and must not be sold into the next sale.
        if (qobject_cast<checkout::Form17*>(watched) && !held_.empty()) {
            reset();
            platform::beep();
        }
        return false;
    default:
        return false;
    }
}

void ScanKeyBuffer::checkAfterPriceComputer() {
    // The reader comes back for the keys while it is wanted; otherwise
    // nobody will, and they go where the keyboard is.
    if (armed_ && !core::readerWanted(core::state().reader)) release();
}

void ScanKeyBuffer::send(QWidget* target, const Key& k) {
    QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, k.text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent up(QEvent::KeyRelease, k.key, k.modifiers, k.text);
    QCoreApplication::sendEvent(target, &up);
}

void ScanKeyBuffer::sendToFocusLater(std::vector<Key> keys) {
    if (keys.empty()) return;
    QMetaObject::invokeMethod(
        qApp,
        [keys = std::move(keys)] {
            for (const Key& k : keys)
                if (QWidget* focus = QApplication::focusWidget()) send(focus, k);
        },
        Qt::QueuedConnection);
}

void ScanKeyBuffer::replayInto(QLineEdit* box) {
    armed_ = false;
    std::vector<Key> keys;
    keys.swap(held_);
    QPointer<QLineEdit> target(box);
    for (size_t i = 0; i < keys.size(); ++i) {
        const bool readerUp = target && ui::designVisible(target->window());
        if (armed_ || !readerUp) {
            // A key just replayed scanned. An Auto scan holds again: the rest
            // wait, in order, for the reader's next return. Otherwise the
            // price computer has the line and takes the rest.
            std::vector<Key> rest(keys.begin() + static_cast<std::ptrdiff_t>(i), keys.end());
            if (armed_)
                held_.insert(held_.begin(), rest.begin(), rest.end());
            else
                sendToFocusLater(std::move(rest));
            return;
        }
        send(target, keys[i]);
    }
}

void ScanKeyBuffer::release() {
    armed_ = false;
    std::vector<Key> keys;
    keys.swap(held_);
    sendToFocusLater(std::move(keys));
}

} // namespace bv::sales
