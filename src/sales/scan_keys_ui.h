// The keys a scanner types while an Auto scan is on its way.
//
// A scanner is a keyboard: it types a code and Enter in about 30 ms, and an
// operator scans about once a second. In Auto mode each scan shows the price
// computer for the display delay, posts quantity 1 and brings the reader
// back; the next scan often starts before that. Its keys belong in the
// reader's box, but during the delay the reader window is closed and the
// price computer (disabled) holds the focus, so they would be lost or land in
// the quantity. So from the hand-over of an Auto scan until the reader is
// back, the keys aimed at the sale's windows (the price computer, the reader,
// the sales screen) are held here, and the reader types them into its box
// when it comes back, in the order they came. Other windows (a message box,
// the schedule, the running totals) get their keys as usual.
#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

class QLineEdit;
class QWidget;

namespace bv::sales {

class ScanKeyBuffer : public QObject {
    Q_OBJECT
public:
    static ScanKeyBuffer& instance();

    // An Auto scan has gone to the price computer: hold the keys from now.
    // Called after the price computer is shown, so that this filter sees
    // the keys before any window's own.
    void arm();
    bool armed() const { return armed_; }
    int held() const { return static_cast<int>(held_.size()); }

    // The reader is back with its box focused: stop holding and type the
    // held keys into the box. A key that scans again (Enter) goes on as a
    // scan does: an Auto scan holds the rest again; a scan that hands the
    // line to the price computer for a quantity sends the rest there.
    void replayInto(QLineEdit* box);
    // The reader will not take them (it came back blocked, or reader mode is
    // off): stop holding and send the held keys to the focused control, as
    // the keyboard would have.
    void release();
    // Drops everything (tests; a fresh run).
    void reset();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ScanKeyBuffer() = default;

    struct Key {
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        QString text;
    };
    static bool isSaleWindow(const QWidget* window);
    // Sends the keys to the focused control once the events already queued
    // (the price computer's set-up) have run.
    static void sendToFocusLater(std::vector<Key> keys);
    static void send(QWidget* target, const Key& k);
    void checkAfterPriceComputer();

    bool armed_ = false;
    std::vector<Key> held_;
};

} // namespace bv::sales
