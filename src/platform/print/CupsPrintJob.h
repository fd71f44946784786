// A print job for a CUPS printer: the document is written as a PDF into a temporary file and
// handed to the scheduler when it ends; the file is removed either way. A printer that cannot
// print now is not sent the job; one that takes it is followed for a while, so that a job its
// backend fails on is reported as failed, not as printed.
#pragma once

#include "platform/print/PdfPrintJob.h"

class CupsPrintJob : public PdfPrintJob {
public:
    CupsPrintJob(const PageCaps& caps, std::string server, double timeoutSeconds, std::string printer,
                 std::string media);
    ~CupsPrintJob() override;

    // The scheduler's number for the job once it has taken it; 0 before.
    int JobId() const { return jobId_; }
    // How long a job that the printer took is followed before it is left to the printer.
    static constexpr double kFollowSeconds = 10.0;

protected:
    bool OnBeginDoc(const std::string& title, PrintResult& failure) override;
    bool OnEndDoc() override;

private:
    bool Submit();

    std::string server_, printer_, media_, title_, spool_;
    double timeout_;
    int jobId_ = 0;
};
