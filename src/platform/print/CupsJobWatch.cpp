/*
 * Asks the scheduler over http_ about printer_ and about one of its jobs, and turns the answers
 * into sentences for the user, empty meaning nothing to report. Ask fetches the printer's state,
 * acceptance and reasons. Refusal runs Ask once, before a job is sent, and names the first
 * obstacle it finds. Follow polls a job's attributes and Ask in turn every 50 ms until the job
 * ends, stops, the connection drops or the time runs out.
 */
#include "platform/print/CupsJobWatch.h"

#include <cups/cups.h>

#include <chrono>
#include <thread>

namespace {

// Takes the first value of the attribute whatever its tag, so an absent attribute, or one with no
// string value, gives the empty string.
std::string Text(ipp_t* response, const char* name)
{
    ipp_attribute_t* attr = ippFindAttribute(response, name, IPP_TAG_ZERO);
    const char* v = attr ? ippGetString(attr, 0, nullptr) : nullptr;
    return v ? v : "";
}

// All the values of a keyword attribute, "media-empty, paused".
std::string Keywords(ipp_t* response, const char* name)
{
    ipp_attribute_t* attr = ippFindAttribute(response, name, IPP_TAG_KEYWORD);
    std::string out;
    for (int i = 0; attr && i < ippGetCount(attr); ++i) {
        const char* v = ippGetString(attr, i, nullptr);
        // "none", and the marker of a job on its way to a stop, say nothing of why.
        if (!v || std::string(v) == "none" || std::string(v) == "processing-to-stop-point") continue;
        out += (out.empty() ? "" : ", ") + std::string(v);
    }
    return out;
}

// The printer's own words, else its state reasons: what makes a stop understandable.
std::string Why(ipp_t* response, const char* message, const char* reasons)
{
    std::string why = Text(response, message);
    if (why.empty()) why = Keywords(response, reasons);
    return why.empty() ? "" : " (" + why + ")";
}

// Opens every message for a request that got no response at all.
const char* const kLost = "The connection to the print server was lost";

} // namespace

std::string CupsJobWatch::PrinterUri() const
{
    char uri[HTTP_MAX_URI];
    // The URI always names localhost at the IPP port, with the printer name as the resource under
    // /printers/.
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     printer_.c_str());
    return uri;
}

CupsJobWatch::Printer CupsJobWatch::Ask() const
{
    static const char* const wanted[] = {"printer-state", "printer-state-message", "printer-state-reasons",
                                         "printer-is-accepting-jobs"};
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, PrinterUri().c_str());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 4, nullptr, wanted);
    ipp_t* response = cupsDoRequest(http_, request, "/");
    Printer p;
    p.answered = response != nullptr;
    // Only statuses up to IPP_STATUS_OK_CONFLICTING count as success; any error, such as an
    // unknown printer, leaves known false and the other fields at their defaults.
    p.known = response && ippGetStatusCode(response) <= IPP_STATUS_OK_CONFLICTING;
    if (p.known) {
        p.stopped = ippGetInteger(ippFindAttribute(response, "printer-state", IPP_TAG_ENUM), 0) == IPP_PSTATE_STOPPED;
        p.accepting = ippGetBoolean(ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN), 0);
        p.why = Why(response, "printer-state-message", "printer-state-reasons");
        p.message = Text(response, "printer-state-message");
    }
    // Read on every path, but only used when the printer did not answer or is not known.
    p.error = cupsLastErrorString();
    ippDelete(response);
    return p;
}

std::string CupsJobWatch::Refusal() const
{
    const Printer p = Ask();
    std::string refusal;
    // The checks run in order and the first one that fails wins: no answer, then unknown, then
    // stopped, then not accepting.
    if (!p.answered)
        refusal = std::string(kLost) + ": " + p.error;
    else if (!p.known)
        refusal = "The print server does not know the printer \"" + printer_ + "\" (" + p.error + ")";
    else if (p.stopped)
        refusal = "The printer \"" + printer_ + "\" is stopped" + p.why;
    else if (!p.accepting)
        refusal = "The printer \"" + printer_ + "\" does not accept jobs now";
    return refusal.empty() ? "" : refusal + ", so nothing was printed.";
}

std::string CupsJobWatch::Follow(int id, double seconds) const
{
    static const char* const wanted[] = {"job-state", "job-state-reasons", "job-printer-state-message"};
    // The deadline is on the steady clock, so changes to the wall clock do not move it.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, PrinterUri().c_str());
        ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id);
        ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, wanted);
        ipp_t* response = cupsDoRequest(http_, request, "/");
        if (!response)
            return std::string(kLost) + " before \"" + printer_ + "\" had printed the job: " + cupsLastErrorString();
        const int state = ippGetInteger(ippFindAttribute(response, "job-state", IPP_TAG_ENUM), 0);
        const std::string message = Text(response, "job-printer-state-message");
        const std::string reasons = Keywords(response, "job-state-reasons");
        ippDelete(response);
        // Job attributes come before the printer question, so a finished job needs only one
        // request per round.
        if (state == IPP_JSTATE_COMPLETED) return "";
        const Printer p = Ask();
        if (!p.answered)
            return std::string(kLost) + " before \"" + printer_ + "\" had printed the job: " + p.error;
        // The printer's last words say more than the job's state reasons.
        const std::string said = !message.empty() ? message : !p.message.empty() ? p.message : reasons;
        const std::string why = said.empty() ? "" : " (" + said + ")";
        // Completed returned above, so this catches the canceled and aborted states.
        if (state >= IPP_JSTATE_CANCELED) return "The printer \"" + printer_ + "\" could not print the job" + why + ".";
        // A job stopped with its printer (its backend failed) waits for someone to start the
        // printer again: it is not printed now, and said to be unprinted, it must not come out
        // later either.
        if (p.stopped || state == IPP_JSTATE_STOPPED) {
            cupsCancelJob2(http_, printer_.c_str(), id, 0);
            return "The printer \"" + printer_ + "\" stopped before it printed the job" + why + ", so nothing was printed.";
        }
        // When the time runs out with the job still pending or processing, the result is empty,
        // the same as for a completed job.
        if (std::chrono::steady_clock::now() >= end) return "";
        // Each round costs two requests, so this pause bounds the load on the scheduler.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}
