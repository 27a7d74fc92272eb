// The system's print spooler (CUPS), through its client library: the
// installed printers in the spooler's order, and a document handed to a
// printer's queue and then asked about: was the job taken, and can the
// printer print it now. The spooler is the one named by the system (its
// CUPS_SERVER, a test's own server among them).
#pragma once

#include "platform/printer.h"

#include <QString>
#include <QStringList>

namespace bv::platform {

struct SpoolerPrinters {
    QStringList names; // "printer" or "printer/instance", in the spooler's order
    int defaultIndex = -1;
    // False when the spooler did not answer (no print service running).
    bool answered = true;
};
SpoolerPrinters spoolerPrinters();

// A document to print: a PDF file, its title in the queue, the copies and,
// for paper that is not the queue's own (a roll), the media it is sent on.
struct SpoolRequest {
    QString printer;
    QString file;
    QString title;
    int copies = 1;
    QString media; // "Custom.80x120mm"; empty for the queue's default
};

// Why the spooler did not take a job.
enum class SpoolRefusal { None, NoService, NoSuchPrinter, NotAccepting, Other };

// What the spooler said about a document handed to it.
struct SpoolOutcome {
    int jobId = 0; // 0: the job was not taken
    SpoolRefusal refusal = SpoolRefusal::None;
    QString spoolerText; // the spooler's own words for a refusal
    // Taken, then aborted or cancelled before it printed.
    bool jobDropped = false;
    // The queue holds its jobs (stopped, or "paused").
    bool queueStopped = false;
    // What the printer reports that keeps it from printing, as the spooler's
    // keywords without their -error, -warning or -report ends.
    QStringList printerProblems;
    QString printerMessage; // the spooler's text about the printer's state
};

// Hands the document to the printer's queue and asks, right after, what
// became of it and how the printer stands. Blocks until the spooler answers.
SpoolOutcome spoolDocument(const SpoolRequest& request);

// The operator's words for an outcome (`title` names the document, as the
// queue shows it): a failure when the document is not in the queue; a
// notice when it waits in a queue that does not print now; ok and silent
// when it went through.
PrintResult spoolResult(const SpoolOutcome& outcome, const QString& printer, const QString& title);

// The printer's own resolution in dots per inch, as the spooler gives it
// (printer-resolution-default); 0 when it gives none (a raw queue, a
// spooler that does not answer).
int spoolerResolution(const QString& printer);

// The words for a spooler that does not answer, after "... did not print: ".
QString noPrintService();

// The spooler's state keywords for a printer (printer-state-reasons) that
// keep it from printing, their ends taken off: "media-empty" for
// "media-empty-error". Passing states ("none", reports of the spooler's own
// work) are left out.
QStringList printerProblems(const QStringList& reasons);

} // namespace bv::platform
