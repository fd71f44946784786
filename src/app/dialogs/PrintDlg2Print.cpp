// Choosing the printer, and sending the image to it band by band.
#include "app/dialogs/PrintDlg2.h"

#include <cmath>

#include "app/dialogs/PrintDlg2Printers.h"
#include "app/dialogs/PrintingDlg.h"
#include "imaging/SImage.h"
#include "imaging/Veri.h"
#include "platform/MessageBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/window/WindowSystem.h"
#include "scene/MulDiv.h"
#include "scene/RasterExport.h"
#include "scene/SceneExportSource.h"

// Setup and GetPrinter fill it; FreePrinterDC clears only chosen and caps, keeping the last
// printer record.
PrintSetupRecord pd;

namespace {

const char* const kDocName = "Quillane Document";
const char* const kNotConnected = "Please check that you've selected a valid device and printer is connected";

// A null owner gives the message no owner window (handle 0).
void PrintError(Wnd* owner, const std::string& text)
{
    MessageRequest m;
    m.text = text;
    m.caption = "Print Error";
    m.icon = MsgIconError;
    m.owner = owner ? owner->Handle() : 0;
    ShowMessage(m);
}

// The wait cursor while printing, whichever way it ends.
class WaitCursor {
public:
    WaitCursor()
    {
        if (WindowSystem* ws = WindowSystem::Get()) {
            old_ = ws->CurrentCursor();
            ws->SetCursor(CURSOR_WAIT);
        }
    }
    ~WaitCursor()
    {
        if (WindowSystem* ws = WindowSystem::Get()) ws->SetCursor(old_);
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    Cursor old_;
};

// The device's own reason when it gave one: a stopped printer is not a missing one.
std::string FailureText(const PrintJob* job)
{
    return job && !job->FailureText().empty() ? job->FailureText() : kNotConnected;
}

// All three must be positive: SetPage divides dpi by 2.54 and the fields divide by dpi, so a zero
// would break every unit text.
bool UsablePage(const PageCaps& c) { return c.width > 0 && c.height > 0 && c.dpi > 0; }

}  // namespace

void ClearPrintSetup() { pd = PrintSetupRecord{}; }

void FreePrinterDC()
{
    pd.chosen = 0;
    pd.caps = PageCaps{};
}

int PrintDlg2::Setup(Wnd* owner)
{
    // The choice is freed first, so a Cancel leaves no printer chosen and the next print asks for
    // one.
    FreePrinterDC();
    PrintDlg2Printers& printers = PrintDlg2Printers::Get();
    PrinterRecord chosen;
    if (printers.Choose(owner, chosen) != ID_OK) return 1;
    pd.printer = chosen;
    pd.caps = printers.Caps(chosen);
    pd.chosen = 1;
    return 1;
}

int PrintDlg2::GetPrinter(Wnd* owner, PqScene* scene)
{
    if (!scene) return 1;
    SceneExportSource source(*scene);
    return GetPrinter(owner, source);
}

int PrintDlg2::GetPrinter(Wnd* owner, ExportSource& scene)
{
    // An empty logo has no size to scale to the page: there is nothing to lay out.
    scene.InvalidateView();
    const Rect e = scene.GetExportRect(1.0f);
    if (e.Width() <= 0 || e.Height() <= 0) {
        PrintError(owner, "The image is empty: there is nothing to print.");
        return 1;
    }
    PrintDlg2Printers& printers = PrintDlg2Printers::Get();
    // Loops until a chosen printer reports a usable page; each refused page frees the choice so
    // the next pass asks again.
    for (;;) {
        if (!pd.chosen) {
            PrinterRecord chosen;
            const int r = printers.Choose(owner, chosen);
            // Cancel ends quietly; any other non-OK result is reported with its number.
            if (r == ID_CANCEL) return 1;
            if (r != ID_OK) {
                PrintError(owner, "Common dialog function PrintDlg failed: " + std::to_string(r));
                return 1;
            }
            pd.printer = chosen;
            pd.caps = printers.Caps(chosen);
            pd.chosen = 1;
        }
        if (UsablePage(pd.caps)) break;
        PrintError(owner, "The printer reports no printable page, please choose different printer");
        FreePrinterDC();
    }
    PrintDlg2 dlg(&scene);
    dlg.SetPage(pd.caps);
    dlg.DoModal(owner);
    return 1;
}

// A 3000 by 2000 image is 6,000,000 pixels over 1,000,000, which gives 6, plus 1 makes 7 bands;
// the plus one gives even a tiny image one band.
int PrintDlg2::BandCount(int w, int h) { return MulDiv(w, h, kBandPixels) + 1; }

PrintResult PrintDlg2::SendImage(PrintJob& job, ExportSource& scene, float scale, uint32_t bg, int ox, int oy)
{
    scene.InvalidateView();
    const Rect r = scene.GetExportRect(scale);
    const int n = BandCount(r.Width(), r.Height());
    for (int i = 0; i < n; ++i) {
        int y0, y1;
        // Splits the rows top..bottom into n bands and gives band i's rows.
        RasterExport::BandRows(r.top, r.bottom, n, i, y0, y1);
        const Rect r1(r.left, y0, r.right, y1);
        // More bands than rows (a very wide, very low image) leaves some without a row.
        if (r1.Width() <= 0 || r1.Height() <= 0) continue;
        SImage img;
        // A failed buffer or render cancels the job here; a failed PutBand instead returns its
        // result without cancelling.
        if (!VERI_T("img.Create(r1.Width(),r1.Height())", img.Create(r1.Width(), r1.Height()))) {
            job.Cancel();
            return PrintResult::Failed;
        }
        scene.InvalidateView();
        if (VERI_EC_T("scene->ExportRender(img,-r1.TopLeft(),scale)",
                      scene.ExportRender(img, Point(-r1.left, -r1.top), scale)) != 0) {
            job.Cancel();
            return PrintResult::Failed;
        }
        // The band is flattened over bg before sending, so transparent pixels print as the
        // background colour.
        img.Flatten(bg);
        const PrintResult sent = job.PutBand(ox, oy, PrintBand{img.buf, img.w, img.h, img.w});
        if (sent != PrintResult::Ok) return sent;
        oy += r1.Height();
    }
    return PrintResult::Ok;
}

bool PrintDlg2::FieldsValid() const
{
    // A combo with no selection (-1) reads as inches.
    const int u = m_units ? std::max(0, m_units->GetCurSel()) : 0;
    // The field texts are read again rather than lw, lh, lx and ly, which keep the last good
    // values while a bad text is shown.
    const float w = TextToValue(GetItemText(IDC_WIDTH), u), h = TextToValue(GetItemText(IDC_HEIGHT), u);
    const float x = TextToValue(GetItemText(IDC_LEFT), u), y = TextToValue(GetItemText(IDC_TOP), u);
    // A position must lie within ten page widths (or heights) on either side: with hre 4800, left
    // may run from -48000 to 48000.
    const auto near = [](float v, float page) { return std::isfinite(v) && std::fabs(v) <= 10 * page; };
    return ValidSize(w, h) && near(x, hre) && near(y, vre);
}

void PrintDlg2::OnPrint()
{
    OnTimer();  // what was typed since the last tick counts
    // Without a document, or with an empty export size, Print does nothing and the dialog stays
    // open.
    if (!scene || iw <= 0 || ih <= 0) return;
    if (!FieldsValid()) {
        ShowMessage("Please enter a width and height above zero and a position near the page.", MsgOk, MsgIconError);
        return;
    }
    std::unique_ptr<PrintJob> job = PrintDlg2Printers::Get().OpenJob(pd.printer, this);
    // No job at all counts as Failed, and FailureText then falls back to kNotConnected.
    const PrintResult begun = job ? job->BeginDoc(kDocName) : PrintResult::Failed;
    // Declining to name the PDF file leaves the dialog as it was.
    if (begun == PrintResult::Cancelled) return;
    if (begun != PrintResult::Ok) {
        ShowMessage(FailureText(job.get()), MsgOk);
        // Any other failure to begin is reported and closes the dialog.
        EndDialog(0);
        return;
    }
    const PrintResult done = Print(*job);
    // Only Failed is reported; a Cancelled result closes the dialog without a message.
    if (done == PrintResult::Failed) ShowMessage(FailureText(job.get()), MsgOk);
    EndDialog(0);
}

// The page, once the document has begun.
PrintResult PrintDlg2::Print(PrintJob& job)
{
    // The progress dialog and the wait cursor last for the whole page and are undone on every
    // return below.
    PrintingDlg pdlg(this);
    WaitCursor wait;
    // An early return here skips EndPage and EndDoc.
    PrintResult r = job.BeginPage();
    if (r != PrintResult::Ok) return r;
    // A transparent document prints over white; otherwise only the background's 0xRRGGBB part is
    // kept.
    const uint32_t bg = scene->Transparent() ? 0xFFFFFFu : (scene->Background() & 0xFFFFFFu);
    // This is the mean of the two axis scales: with iw 1000 and ih 500 printed at 3000 by 1500, it
    // gives (3 + 3) / 2 = 3.
    const float scale = (lh / ih + lw / iw) * 0.5f;
    // One printer pixel right and down of the truncated position, as the page was always laid.
    const int ox = static_cast<int>(lx) + 1, oy = static_cast<int>(ly) + 1;
    r = SendImage(job, *scene, scale, bg, ox, oy);
    if (r != PrintResult::Ok) return r;
    r = job.EndPage();
    if (r != PrintResult::Ok) return r;
    return job.EndDoc();
}
