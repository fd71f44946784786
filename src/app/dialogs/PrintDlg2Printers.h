// How printing reaches the printers: the dialog that chooses one, the page of the chosen one
// and a job for it. The program's own answers use the desktop's printers (CUPS and the PDF
// file); tests install printers of their own that record what they receive.
#pragma once

#include <memory>

#include "platform/print/PrintJob.h"
#include "platform/print/PrinterRecord.h"

class Wnd;

class PrintDlg2Printers {
public:
    virtual ~PrintDlg2Printers() = default;

    // Runs the print-setup dialog over owner, preset with the choice kept in the settings;
    // on OK the new choice is kept there and given in chosen. ID_OK, ID_CANCEL, or -1 when
    // the dialog could not be shown.
    virtual int Choose(Wnd* owner, PrinterRecord& chosen);
    // The page of a printer in device pixels.
    virtual PageCaps Caps(const PrinterRecord& record);
    // A job for the printer; for the PDF file the file is asked for over owner when the job
    // begins. nullptr when no job can be made.
    virtual std::unique_ptr<PrintJob> OpenJob(const PrinterRecord& record, Wnd* owner);

    // Installs printers (not owned; they must outlive their use); nullptr restores the desktop's.
    static void Install(PrintDlg2Printers* printers);
    static PrintDlg2Printers& Get();
};
