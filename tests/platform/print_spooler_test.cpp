// What the operator is told of a document handed to the print spooler, from
// what the spooler said. (The spooler itself is a test's own CUPS server in
// sale_print_cups_guitest.)
#include "platform/print_spooler.h"

#include <gtest/gtest.h>

using namespace bv::platform;
using namespace Qt::StringLiterals;

namespace {

TEST(PrintSpoolerTest, ThePrintersStatesThatKeepItFromPrinting) {
    EXPECT_EQ(printerProblems({u"none"_s}), QStringList{});
    // The spooler's own states and passing reports are no problem.
    EXPECT_EQ(printerProblems({u"paused"_s, u"cups-waiting-for-job-completed"_s,
                               u"media-low-report"_s, u"toner-low-warning"_s}),
              QStringList{});
    // A stopping state counts whatever its end; any other state only as an
    // error; each once.
    EXPECT_EQ(printerProblems({u"media-empty-error"_s, u"offline-report"_s, u"media-jam"_s,
                               u"media-empty-warning"_s, u"fuser-over-temp-error"_s}),
              (QStringList{u"media-empty"_s, u"offline"_s, u"media-jam"_s, u"fuser-over-temp"_s}));
}

TEST(PrintSpoolerTest, WhatTheOperatorIsToldOfEachOutcome) {
    struct Case {
        const char* name;
        SpoolOutcome outcome;
        bool ok;
        QString message; // "" when nothing is said
    };
    const QString t = u"Brevant receipt 1004"_s;
    SpoolOutcome refused;
    refused.refusal = SpoolRefusal::NotAccepting;
    refused.spoolerText = u"Destination \"Roll\" is not accepting jobs."_s;
    SpoolOutcome noService;
    noService.refusal = SpoolRefusal::NoService;
    SpoolOutcome gone;
    gone.refusal = SpoolRefusal::NoSuchPrinter;
    SpoolOutcome dropped;
    dropped.jobId = 7;
    dropped.jobDropped = true;
    SpoolOutcome fine;
    fine.jobId = 8;
    SpoolOutcome stopped;
    stopped.jobId = 9;
    stopped.queueStopped = true;
    SpoolOutcome noPaper;
    noPaper.jobId = 10;
    noPaper.printerProblems = {u"media-empty"_s, u"offline"_s};
    noPaper.printerMessage = u"Load paper."_s;
    const Case cases[] = {
        {"refused", refused, false,
         u"\"Brevant receipt 1004\" did not print: the printer \"Roll\" is not taking jobs "
         "(Destination \"Roll\" is not accepting jobs.)."_s},
        {"no service", noService, false,
         u"\"Brevant receipt 1004\" did not print: the print service of this computer (CUPS) "
         "does not answer. Start it, then print again."_s},
        {"printer gone", gone, false,
         u"\"Brevant receipt 1004\" did not print: the printer \"Roll\" is not installed any "
         "more."_s},
        {"dropped", dropped, false,
         u"\"Brevant receipt 1004\" did not print: the printer \"Roll\" dropped it (job 7)."_s},
        {"printed", fine, true, {}},
        {"stopped", stopped, true,
         u"The printer \"Roll\" is stopped. \"Brevant receipt 1004\" waits in its queue (job 9) "
         "and prints when the printer is put right and started again."_s},
        {"no paper", noPaper, true,
         u"The printer \"Roll\" reports a problem: it is out of paper, it is off line. \"Brevant "
         "receipt 1004\" waits in its queue (job 10) and prints when the printer is put right "
         "and started again. The printer says: Load paper."_s},
    };
    for (const Case& c : cases) {
        const PrintResult r = spoolResult(c.outcome, u"Roll"_s, t);
        EXPECT_EQ(r.ok, c.ok) << c.name;
        EXPECT_EQ(r.message, c.message) << c.name;
    }
}

} // namespace
