// A print job for a CUPS printer: the document is written as a PDF into a temporary file and
// handed to the scheduler when it ends; the file is removed either way.
#pragma once

#include "platform/print/PdfPrintJob.h"

class CupsPrintJob : public PdfPrintJob {
public:
    CupsPrintJob(const PageCaps& caps, std::string server, double timeoutSeconds, std::string printer,
                 std::string media);
    ~CupsPrintJob() override;

protected:
    bool OnBeginDoc(const std::string& title, PrintResult& failure) override;
    bool OnEndDoc() override;

private:
    bool Submit();

    std::string server_, printer_, media_, title_, spool_;
    double timeout_;
};
