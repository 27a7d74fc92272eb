// The printer for tests: keeps every job sent, with each text's position,
// font and colour, and counts the jobs dropped. It measures text by the
// recorder's fixed rule (recording_surface.h), the same on every machine.
#pragma once

#include "platform/printer.h"

#include <QStringList>

#include <utility>
#include <vector>

namespace bv::platform {

class RecordingPrinter : public Printer {
public:
    explicit RecordingPrinter(QStringList names = {QStringLiteral("Recorder")}, int index = 0)
        : Printer(names.isEmpty() ? -1 : index), names_(std::move(names)) {}

    // The printable area; A4 less a quarter inch all round by default.
    double width = 11906 - 720;
    double height = 16838 - 720;
    // When set, the next job is refused with this message (a printer off
    // line); it is recorded as failed, not as sent.
    QString failNext;

    std::vector<PrintJob> sent;
    std::vector<PrintJob> failed;
    int killed = 0; // documents dropped by KillDoc

    double ScaleWidth() const override {
        return PageOrientation == Orientation::Portrait ? width : height;
    }
    double ScaleHeight() const override {
        return PageOrientation == Orientation::Portrait ? height : width;
    }
    QStringList printerNames() const override { return names_; }
    double TextWidth(const QString& text) const override { return fixedTextWidth(Font, text); }
    double TextHeight(const QString& = {}) const override { return fixedTextHeight(Font); }

    // The last job sent (tests check there is one first).
    const PrintJob& last() const { return sent.back(); }

protected:
    PrintResult send(const PrintJob& job) override {
        if (!failNext.isEmpty()) {
            failed.push_back(job);
            return PrintResult::failure(std::exchange(failNext, QString()));
        }
        sent.push_back(job);
        return {};
    }
    void discarded() override { ++killed; }

private:
    QStringList names_;
};

} // namespace bv::platform
