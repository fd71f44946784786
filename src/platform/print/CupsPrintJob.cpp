/*
 * Sends a document to a CUPS printer. The PDF job writes the document to a spool file that is
 * reserved in the temporary folder. Once that file is committed, the code opens a connection,
 * checks that the printer takes jobs, submits the file with the chosen media and follows the job
 * for kFollowSeconds. Each failure goes through Fail, so the user reads the scheduler's reason.
 */
#include "platform/print/CupsPrintJob.h"

#include "platform/FileSystem.h"
#include "platform/print/CupsConnection.h"
#include "platform/print/CupsJobWatch.h"

#include <cups/cups.h>

#include <cstdlib>
#include <unistd.h>

namespace {

// A fresh name for the spool file in the temporary folder.
std::string SpoolPath()
{
    // An empty TMPDIR counts as unset, so the spool goes to /tmp.
    const char* tmp = std::getenv("TMPDIR");
    std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/quillane-print-XXXXXX";
    // mkstemp fills in the XXXXXX in place and creates the file, which reserves the name; an empty
    // return makes PdfPrintJob treat the job as cancelled.
    const int fd = mkstemp(path.data());
    if (fd < 0) return "";
    close(fd);
    return path;
}

} // namespace

// The path chooser ignores the title, and it remembers the spool path so the destructor can remove
// it.
CupsPrintJob::CupsPrintJob(const PageCaps& caps, std::string server, double timeoutSeconds, std::string printer,
                           std::string media)
    : PdfPrintJob(caps, [this](const std::string&) { return spool_ = SpoolPath(); }), server_(std::move(server)), printer_(std::move(printer)),
      media_(std::move(media)), timeout_(timeoutSeconds)
{
}

CupsPrintJob::~CupsPrintJob()
{
    // The spool name is reserved (as an empty file) when the document begins; however the
    // job ends, nothing of it stays in the temporary folder.
    if (!spool_.empty()) RemoveFile(spool_);
}

bool CupsPrintJob::OnBeginDoc(const std::string& title, PrintResult& failure)
{
    // Kept so that cupsPrintFile2 can name the job with it.
    title_ = title;
    return PdfPrintJob::OnBeginDoc(title, failure);
}

bool CupsPrintJob::OnEndDoc()
{
    // Submit runs only after the PDF is committed, so Path() names the finished file.
    if (!PdfPrintJob::OnEndDoc()) return false;
    return Submit();
}

bool CupsPrintJob::Submit()
{
    CupsConnection connection(server_, timeout_);
    if (!connection.Http())
        return Fail("The print server does not answer, so \"" + printer_ + "\" printed nothing.");
    const CupsJobWatch watch(connection.Http(), printer_);
    const std::string refusal = watch.Refusal();
    if (!refusal.empty()) return Fail(refusal);
    cups_option_t* options = nullptr;
    int count = 0;
    // With no media, count stays 0 and options stays null, and the job takes the printer's own
    // default.
    if (!media_.empty()) count = cupsAddOption("media", media_.c_str(), count, &options);
    const int id = cupsPrintFile2(connection.Http(), printer_.c_str(), Path().c_str(), title_.c_str(), count, options);
    cupsFreeOptions(count, options);
    // An id of 0 or less means the job was not taken; cupsLastErrorString gives the scheduler's
    // reason.
    if (id <= 0)
        return Fail("The print server did not take the job for \"" + printer_ + "\": " + cupsLastErrorString());
    jobId_ = id;
    const std::string failure = watch.Follow(id, kFollowSeconds);
    // Fail keeps the reason and returns false, which PrintJob::EndDoc turns into Failed.
    return failure.empty() || Fail(failure);
}
