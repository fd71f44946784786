// The "Print Image..." dialog: the printed image's size and place on the page in inches,
// centimetres or printer pixels, a page preview, Fit to Page, and printing. The image is
// rendered by the document's own engine at the printer's resolution and sent band by band
// (about a million pixels each), so a large print needs no more memory than one band.
//
// The printer chosen stays in the process-wide print-setup record `pd` until "Print Setup..."
// replaces it or the program ends; the first print of a session asks for a printer.
#pragma once

#include <string>

#include "controls/PagePrevCtrl.h"
#include "platform/print/PrintJob.h"
#include "platform/print/PrinterRecord.h"
#include "platform/ui/Dialog.h"

class ComboBox;
class ExportSource;
class PqScene;

// The chosen printer and its page, in place of a kept device context.
struct PrintSetupRecord {
    int chosen = 0;  // nonzero once a printer was chosen and its page read
    PrinterRecord printer;
    PageCaps caps;
};
extern PrintSetupRecord pd;

// Empties the record (at start-up).
void ClearPrintSetup();
// Lets the chosen printer go: the next print asks for one again.
void FreePrinterDC();

class PrintDlg2 : public Dialog {
public:
    enum : int {
        IDC_LEFT = 1357, IDC_TOP = 1358, IDC_WIDTH = 1359, IDC_HEIGHT = 1360, IDC_UNITS = 1361,
        IDC_PRINT = 1362, IDC_FIT = 1363, IDC_PREVIEW = 1364, IDC_LEFT_UNIT = 1365,
        IDC_TOP_UNIT = 1366, IDC_WIDTH_UNIT = 1367, IDC_HEIGHT_UNIT = 1368,
    };
    static constexpr unsigned kEditTimer = 1;
    // Pixels of one band at most, about.
    static constexpr int kBandPixels = 1000000;

    // scene: the document (not owned).
    explicit PrintDlg2(ExportSource* scene = nullptr);

    // "Print Setup...": the printer chosen anew (Cancel leaves none chosen). 1.
    static int Setup(Wnd* owner);
    // "Print...": a printer is chosen when none is, its page read, and the dialog run modally
    // over owner. 1 in every case.
    static int GetPrinter(Wnd* owner, PqScene* scene);
    static int GetPrinter(Wnd* owner, ExportSource& scene);

    // The page the dialog lays the image out on, in printer pixels.
    void SetPage(const PageCaps& caps);

    // Value in printer pixels to the text shown in unit u (0 inches, 1 cm, 2 pixels), and back.
    std::string ValueToText(float v, int u) const;
    float TextToValue(const std::string& t, int u) const;

    // How many bands an image of w by h printer pixels is sent in; 0 when w·h overflows.
    static int BandCount(int w, int h);
    // Renders scene at scale band by band, each flattened over bg (0x00RRGGBB), and sends the
    // bands to job from (ox, oy) down. Ok when every band went through.
    static PrintResult SendImage(PrintJob& job, ExportSource& scene, float scale, uint32_t bg, int ox, int oy);

    ComboBox* m_units = nullptr;
    PagePrevCtrl m_preview;
    ExportSource* scene;
    int iw = 0, ih = 0;           // the export size at scale 1
    float lw = 0, lh = 0;         // the printed image's size in printer pixels
    float lx = 0, ly = 0;         // its top-left on the page
    float hre = 0, vre = 0;       // the printable area
    float dpi = 0, dpcm = 0;      // printer pixels per inch and per centimetre
    std::string wtext, htext, ltext, ttext;  // the texts last shown in the four fields

    LResult WndProc(unsigned msg, WParam w, LParam l) override;

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, unsigned code, WndHandle control) override;

private:
    static DlgTemplate Layout();
    int SetData();
    int Redraw();
    int Unit() const;
    void OnTimer();
    void TakeSize(bool width, const std::string& typed, int u);
    void OnUnitsChange();
    void OnFitToPage();
    void OnPrint();
    bool ValidSize(float w, float h) const;
    bool FieldsValid() const;
    PrintResult Print(PrintJob& job);
};
