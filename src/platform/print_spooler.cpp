/*
 * Asks the system's CUPS spooler, through its client library, for the installed printers, hands a
 * PDF to a printer's queue and then asks right away about the job and the printer, and turns that
 * answer into the operator's words. Each question opens its own short connection with
 * connectToSpooler, while the printer list and the named destination go through the library's
 * default connection. spoolDocument fills a SpoolOutcome, which spoolResult then reads without
 * asking the spooler again. printerProblems and problemWords work together: the first reduces
 * state keywords to their base, the second turns those bases into plain words.
 */
#include "platform/print_spooler.h"

#include <cups/cups.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace bv::platform {

using namespace Qt::StringLiterals;

namespace {

// cupsFreeDests needs the number of destinations as well as the array, so the deleter carries it:
// cupsGetDests2's count for the list, 1 for a single cupsGetNamedDest.
struct DestsDeleter {
    int count = 0;
    void operator()(cups_dest_t* d) const { cupsFreeDests(count, d); }
};

struct IppDeleter {
    void operator()(ipp_t* p) const { ippDelete(p); }
};
using Ipp = std::unique_ptr<ipp_t, IppDeleter>;

// Maps the three IPP statuses the operator is told about apart; any other status, IPP_STATUS_OK
// among them, becomes Other.
SpoolRefusal refusalOf(ipp_status_t status) {
    switch (status) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        return SpoolRefusal::NotAccepting;
    case IPP_STATUS_ERROR_NOT_FOUND:
        return SpoolRefusal::NoSuchPrinter;
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
        return SpoolRefusal::NoService;
    default:
        return SpoolRefusal::Other;
    }
}

// Each value of a text or keyword attribute as UTF-8; a null attribute gives an empty list.
QStringList texts(ipp_attribute_t* a) {
    QStringList out;
    for (int i = 0; a && i < ippGetCount(a); ++i)
        out << QString::fromUtf8(ippGetString(a, i, nullptr));
    return out;
}

// A connection of its own to the spooler for each question, so a spooler
// that stopped and started again since the last one is met afresh; null
// when the spooler does not answer.
struct HttpCloser {
    void operator()(http_t* h) const { httpClose(h); }
};
using Connection = std::unique_ptr<http_t, HttpCloser>;

// Host and port come from the system's client settings (cupsServer, ippPort), and the encryption
// from cupsEncryption; it blocks, with a 10000 ms timeout.
Connection connectToSpooler() {
    return Connection(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(),
                                   1, 10000, nullptr));
}

// Asks the spooler for a few attributes of a printer or of one of its jobs.
Ipp ask(http_t* http, ipp_op_t op, const char* printerUri, int jobId,
        std::initializer_list<const char*> what) {
    // The printer URI is always sent; a job id is added only when positive, so 0 asks about the
    // printer itself. The answer is null when the spooler gives none.
    ipp_t* rq = ippNewRequest(op);
    ippAddString(rq, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri);
    if (jobId > 0) ippAddInteger(rq, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
    ippAddString(rq, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    // ippAddStrings takes a count and a plain array of pointers, so the initializer list is copied
    // into a vector first.
    std::vector<const char*> names(what);
    ippAddStrings(rq, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(names.size()), nullptr, names.data());
    // cupsDoRequest frees the request.
    return Ipp(cupsDoRequest(http, rq, "/"));
}

// A keyword of the spooler for a printer's state, without its end.
QString baseKeyword(const QString& reason) {
    // Only the first matching end is taken off: "media-empty-error" gives "media-empty", and a
    // keyword with none of the three ends comes back unchanged.
    for (const char* end : {"-error", "-warning", "-report"})
        if (reason.endsWith(QLatin1String(end))) return reason.chopped(int(qstrlen(end)));
    return reason;
}

// The operator's words for the problems a printer reports.
QString problemWords(const QStringList& problems) {
    // A keyword with no words of its own is shown as it is. Keywords that share their words appear
    // once, so "media-empty" and "media-needed" together give only "it is out of paper"; the rest
    // are joined with ", ".
    QStringList words;
    for (const QString& p : problems) {
        QString w = p;
        if (p == u"media-empty"_s || p == u"media-needed"_s)
            w = u"it is out of paper"_s;
        else if (p == u"media-jam"_s)
            w = u"a paper jam"_s;
        else if (p == u"offline"_s || p == u"shutdown"_s)
            w = u"it is off line"_s;
        else if (p == u"door-open"_s || p == u"cover-open"_s)
            w = u"a cover is open"_s;
        else if (p == u"toner-empty"_s || p == u"marker-supply-empty"_s)
            w = u"it is out of ink or toner"_s;
        if (!words.contains(w)) words << w;
    }
    return words.join(u", "_s);
}

} // namespace

SpoolerPrinters spoolerPrinters() {
    SpoolerPrinters out;
    // The connection only checks that the spooler answers and is closed at once; the list itself
    // comes through the library's default connection.
    if (!connectToSpooler()) {
        out.answered = false;
        return out;
    }
    // The list as the system's own dialogs give it (the network's shared
    // printers among them), through the library's own connection.
    cups_dest_t* dests = nullptr;
    const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    const std::unique_ptr<cups_dest_t, DestsDeleter> hold(dests, DestsDeleter{n});
    // An empty list counts as unanswered only when the library says the service is unavailable; a
    // running spooler with no printers is still an answer.
    if (n == 0) out.answered = cupsLastError() != IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
    for (int i = 0; i < n; ++i) {
        QString name = QString::fromUtf8(dests[i].name);
        // The "printer/instance" form is the one spoolDocument splits again at the first '/'.
        if (dests[i].instance) name += u'/' + QString::fromUtf8(dests[i].instance);
        // defaultIndex stays -1 when no destination is marked default; when several are, the last
        // one wins.
        if (dests[i].is_default) out.defaultIndex = i;
        out.names << name;
    }
    return out;
}

// Example: {"media-empty-warning", "paused", "toner-low-report", "foo-error", "media-empty-error"}
// gives {"media-empty", "foo"}. "paused" is always skipped, "toner-low" is neither stopping nor an
// -error, and the second "media-empty" is a duplicate.
QStringList printerProblems(const QStringList& reasons) {
    // The states of a printer that stop it, whatever end the spooler gives
    // them; any other state counts only as an error.
    static const QStringList stopping = {u"media-empty"_s,
                                         u"media-needed"_s,
                                         u"media-jam"_s,
                                         u"offline"_s,
                                         u"shutdown"_s,
                                         u"door-open"_s,
                                         u"cover-open"_s,
                                         u"toner-empty"_s,
                                         u"marker-supply-empty"_s,
                                         u"input-tray-missing"_s,
                                         u"output-area-full"_s};
    QStringList out;
    for (const QString& r : reasons) {
        const QString base = baseKeyword(r);
        // "paused" is left out here because spoolDocument reports it as a stopped queue instead.
        if (base.isEmpty() || base == u"none"_s || base == u"paused"_s) continue;
        if (!stopping.contains(base) && !r.endsWith(u"-error"_s)) continue;
        if (!out.contains(base)) out << base;
    }
    return out;
}

SpoolOutcome spoolDocument(const SpoolRequest& request) {
    SpoolOutcome out;
    // With no '/' the index is -1, so left(-1) keeps the whole name and the instance stays empty,
    // which is passed on as null.
    const qsizetype slash = request.printer.indexOf(u'/');
    const QByteArray name = request.printer.left(slash).toUtf8();
    const QByteArray instance = slash < 0 ? QByteArray() : request.printer.mid(slash + 1).toUtf8();
    // The spooler is tried first, so a stopped service is reported as NoService rather than as a
    // missing printer.
    const Connection http = connectToSpooler();
    if (!http) {
        // A stopped print service, not a printer taken away.
        out.refusal = SpoolRefusal::NoService;
        return out;
    }
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(),
                                         instance.isEmpty() ? nullptr : instance.constData());
    if (!dest) {
        const ipp_status_t status = cupsLastError();
        // A failed lookup that still leaves status OK means the name is unknown to the spooler.
        out.refusal = status == IPP_STATUS_OK ? SpoolRefusal::NoSuchPrinter : refusalOf(status);
        out.spoolerText = QString::fromUtf8(cupsLastErrorString());
        // The service went away while it was asked.
        if (out.refusal != SpoolRefusal::NoService && !connectToSpooler()) {
            out.refusal = SpoolRefusal::NoService;
            out.spoolerText.clear();
        }
        return out;
    }
    const std::unique_ptr<cups_dest_t, DestsDeleter> hold(dest, DestsDeleter{1});

    // The queue's own options (an instance's among them) under the job's.
    cups_option_t* options = nullptr;
    int count = 0;
    // A request for fewer than one copy is sent as one: 0 gives "1".
    const QByteArray copies = QByteArray::number(std::max(1, request.copies));
    count = cupsAddOption("copies", copies.constData(), count, &options);
    const QByteArray media = request.media.toUtf8();
    // The media and the no-scaling option go together and only for an explicit media; without one
    // the queue's own paper and scaling apply.
    if (!media.isEmpty()) {
        count = cupsAddOption("media", media.constData(), count, &options);
        // The document is made at the paper's size: nothing to fit.
        count = cupsAddOption("print-scaling", "none", count, &options);
    }
    // A queue option is added only when the job has not already set it, so the job's copies and
    // media win over the queue's defaults.
    for (int i = 0; i < dest->num_options; ++i)
        if (!cupsGetOption(dest->options[i].name, count, options))
            count = cupsAddOption(dest->options[i].name, dest->options[i].value, count, &options);

    // The file name goes in the local 8-bit encoding, the title in UTF-8.
    const QByteArray file = request.file.toLocal8Bit();
    const QByteArray title = request.title.toUtf8();
    out.jobId = cupsPrintFile2(http.get(), dest->name, file.constData(), title.constData(),
                               count, options);
    cupsFreeOptions(count, options);
    // A non-positive job id is kept as 0, which SpoolOutcome reads as "not taken"; the refusal and
    // the spooler's text come from the library's last error.
    if (out.jobId <= 0) {
        out.jobId = 0;
        out.refusal = refusalOf(cupsLastError());
        out.spoolerText = QString::fromUtf8(cupsLastErrorString());
        return out;
    }

    char uri[HTTP_MAX_URI] = {};
    if (const char* u = cupsGetOption("printer-uri-supported", dest->num_options, dest->options))
        qstrncpy(uri, u, sizeof uri);
    else
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                         "/printers/%s", dest->name);

    // When the job question gets no answer, jobDropped stays false and the job counts as taken.
    if (const Ipp job = ask(http.get(), IPP_OP_GET_JOB_ATTRIBUTES, uri, out.jobId, {"job-state"})) {
        const int state = ippGetInteger(ippFindAttribute(job.get(), "job-state", IPP_TAG_ENUM), 0);
        out.jobDropped = state == IPP_JSTATE_ABORTED || state == IPP_JSTATE_CANCELED;
    }
    if (const Ipp printer =
            ask(http.get(), IPP_OP_GET_PRINTER_ATTRIBUTES, uri, 0,
                {"printer-state", "printer-state-reasons", "printer-state-message"})) {
        const int state =
            ippGetInteger(ippFindAttribute(printer.get(), "printer-state", IPP_TAG_ENUM), 0);
        const QStringList reasons =
            texts(ippFindAttribute(printer.get(), "printer-state-reasons", IPP_TAG_KEYWORD));
        // A queue counts as stopped either by the printer's state or by the "paused" reason that
        // printerProblems skips.
        out.queueStopped = state == IPP_PSTATE_STOPPED || reasons.contains(u"paused"_s);
        out.printerProblems = printerProblems(reasons);
        // The message's values are joined with single spaces.
        out.printerMessage =
            texts(ippFindAttribute(printer.get(), "printer-state-message", IPP_TAG_TEXT))
                .join(u' ');
    }
    return out;
}

// Only the queue name before any '/' is used, and the URI is always built for localhost; every
// missing step (no name, no connection, no answer, no attribute) gives 0.
int spoolerResolution(const QString& printer) {
    if (printer.isEmpty()) return 0;
    const QByteArray name = printer.left(printer.indexOf(u'/')).toUtf8();
    char uri[HTTP_MAX_URI] = {};
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                     "/printers/%s", name.constData());
    const Connection http = connectToSpooler();
    if (!http) return 0;
    const Ipp answer =
        ask(http.get(), IPP_OP_GET_PRINTER_ATTRIBUTES, uri, 0, {"printer-resolution-default"});
    if (!answer) return 0;
    ipp_attribute_t* a =
        ippFindAttribute(answer.get(), "printer-resolution-default", IPP_TAG_RESOLUTION);
    if (!a) return 0;
    ipp_res_t units = IPP_RES_PER_INCH;
    int y = 0;
    // Only the horizontal value is used; y is read and ignored. Example: 118 dots per cm gives 118
    // × 2.54 = 299.72, rounded to 300.
    const int x = ippGetResolution(a, 0, &y, &units);
    // Bars are laid across the page: the dots along a line are the ones
    // that count.
    const double dpi = units == IPP_RES_PER_CM ? x * 2.54 : x;
    // Values outside 1 to 100000 dpi are treated as no resolution and give 0.
    return dpi >= 1 && dpi <= 100000 ? static_cast<int>(std::lround(dpi)) : 0;
}

QString noPrintService() {
    return u"the print service of this computer (CUPS) does not answer. Start it, then print "
           "again."_s;
}

// Checked in order: a refusal means a failure, then a dropped job means a failure, then a stopped
// queue or a printer problem means a notice, and anything else is an ok result with no words.
PrintResult spoolResult(const SpoolOutcome& o, const QString& printer, const QString& title) {
    const QString what = u"\"%1\" did not print: "_s.arg(title);
    // The spooler's own words are added in parentheses only when it gave some; NoService leaves
    // them out.
    const QString spooler = o.spoolerText.isEmpty() ? QString() : u" (%1)"_s.arg(o.spoolerText);
    switch (o.refusal) {
    case SpoolRefusal::NoService:
        return PrintResult::failure(what + noPrintService());
    case SpoolRefusal::NoSuchPrinter:
        return PrintResult::failure(
            what + u"the printer \"%1\" is not installed any more%2."_s.arg(printer, spooler));
    case SpoolRefusal::NotAccepting:
        return PrintResult::failure(
            what + u"the printer \"%1\" is not taking jobs%2."_s.arg(printer, spooler));
    case SpoolRefusal::Other:
        return PrintResult::failure(what +
                                    u"the printer \"%1\" refused it%2."_s.arg(printer, spooler));
    case SpoolRefusal::None:
        break;
    }
    if (o.jobDropped)
        return PrintResult::failure(
            what + u"the printer \"%1\" dropped it (job %2)."_s.arg(printer).arg(o.jobId));
    QStringList why;
    if (o.queueStopped) why << u"is stopped"_s;
    if (!o.printerProblems.isEmpty())
        why << u"reports a problem: "_s + problemWords(o.printerProblems);
    // Example: with queueStopped and problems {"media-jam"} the text reads "The printer "X" is
    // stopped and reports a problem: a paper jam. ...", followed by the printer's own message when
    // there is one.
    if (why.isEmpty()) return {};
    QString text =
        u"The printer \"%1\" %2. \"%3\" waits in its queue (job %4) and prints when the "
        "printer is put right and started again."_s.arg(printer, why.join(u" and "_s), title)
            .arg(o.jobId);
    if (!o.printerMessage.isEmpty()) text += u" The printer says: %1"_s.arg(o.printerMessage);
    return PrintResult::notice(text);
}

} // namespace bv::platform
