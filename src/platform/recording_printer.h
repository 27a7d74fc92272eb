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
    // `names` are the installed printers, `index` the system's default.
    explicit RecordingPrinter(QStringList names = {QStringLiteral("Recorder")}, int index = 0)
        : Printer({names, names.isEmpty() ? -1 : index}), installed(std::move(names)),
          defaultIndex(index) {}

    // The printers the system lists when the list is read again (a queue
    // added or taken away while the program runs), and its default.
    QStringList installed;
    int defaultIndex = 0;

    // The printable area; A4 less a quarter inch all round by default.
    double width = 11906 - 720;
    double height = 16838 - 720;
    // When set, the next job is refused with this message (a printer off
    // line); it is recorded as failed, not as sent.
    QString failNext;
    // When set, every job sent comes back with this notice, as from a
    // stopped queue that holds it.
    QString notice;
    // The size of a dot of each installed printer in twips, by position; a
    // printer past the list counts in twips, as the recorder does.
    QList<double> dotTwips;

    std::vector<PrintJob> sent;
    std::vector<PrintJob> failed;
    int killed = 0; // documents dropped by KillDoc

    double ScaleWidth() const override {
        return PageOrientation == Orientation::Portrait ? width : height;
    }
    double ScaleHeight() const override {
        return PageOrientation == Orientation::Portrait ? height : width;
    }
    double TextWidth(const QString& text) const override { return fixedTextWidth(Font, text); }
    double TextHeight(const QString& = {}) const override { return fixedTextHeight(Font); }
    double TwipsPerPixel() const override { return dotTwipsOfPrinter(printerIndex()); }

    // The last job sent (tests check there is one first).
    const PrintJob& last() const { return sent.back(); }

protected:
    Installed readInstalledPrinters() const override {
        return {installed, installed.isEmpty() ? -1 : defaultIndex};
    }
    PrintResult send(const PrintJob& job) override {
        if (!failNext.isEmpty()) {
            failed.push_back(job);
            failed.back().takeBackSpooled();
            return PrintResult::failure(std::exchange(failNext, QString()));
        }
        sent.push_back(job);
        // Every page in `pages`, for the tests to read.
        if (!sent.back().takeBackSpooled())
            return PrintResult::failure(QStringLiteral("The recorder could not read the pages back."));
        return notice.isEmpty() ? PrintResult{} : PrintResult::notice(notice);
    }
    void discarded() override { ++killed; }
    double dotTwipsOfPrinter(int index) const override { return dotTwips.value(index, 1.0); }
};

} // namespace bv::platform
