#include "app/dialogs/SplashDlg.h"

#include <algorithm>

#include "app/main/LogoApp.h"
#include "imaging/Veri.h"
#include "platform/window/PaintDc.h"
#include "platform/window/WindowSystem.h"

namespace {

DlgTemplate SplashTemplate()
{
    DlgTemplate t;
    t.caption = "Quillane";
    t.cx = 300;  // the real size is set in pixels once the window exists
    t.cy = 200;
    return t;
}

// The top-left corner that centres a window of size s on the owner, kept on the screen.
Point CentredOn(Wnd* owner, Size s)
{
    const ScreenInfo sc = WindowSystem::Get()->Screen();
    Rect area(0, 0, sc.widthPx, sc.heightPx);
    if (owner && owner->IsWindow()) area = owner->GetTopLevel()->GetWindowRect();
    int x = area.left + (area.Width() - s.cx) / 2, y = area.top + (area.Height() - s.cy) / 2;
    if (sc.widthPx > 0) x = std::clamp(x, 0, std::max(0, sc.widthPx - s.cx));
    if (sc.heightPx > 0) y = std::clamp(y, 0, std::max(0, sc.heightPx - s.cy));
    return {x, y};
}

}  // namespace

SplashDlg::SplashDlg(Wnd* parent) : Dialog(SplashTemplate()), parent_(parent)
{
    VERI_T("((LogoApp*)AfxGetApp())->resman.GetImage(\"quill20.png\",ibg)",
           LogoApp::Get() && LogoApp::Get()->resman.GetImage("quill20.png", ibg));
}

bool SplashDlg::OnInitDialog()
{
    Dialog::OnInitDialog();
    SetText("Quillane 5.5");
    // The desktop draws the frame and caption outside the client area, so the window
    // rectangle is the picture's size.
    const Size s(kWidth, kHeight);
    Move(Rect(CentredOn(parent_, s), s), false);
    return true;
}

void SplashDlg::UpdateScaled(int w, int h)
{
    if (w == cachedW && h == cachedH) return;
    cachedW = w;
    cachedH = h;
    pbg.reset();
    if (w <= 0 || h <= 0) return;
    auto img = std::make_unique<SImage>();
    if (!img->Create(w, h, 0)) return;
    // Downsample only shrinks; a client larger than the picture shows it at its own size.
    if (ibg.w >= w && ibg.h >= h)
        ibg.Downsample(*img);
    else
        img->Overlay(ibg, {0, 0}, 0);
    pbg = std::move(img);
    ++rebuilds_;
}

void SplashDlg::Paint()
{
    PaintDc dc(this);
    if (dc.Surface().Empty()) return;
    const Rect c = dc.Client();
    UpdateScaled(c.Width(), c.Height());
    if (pbg) VERI_T("pbg->ToDevice((HDC)wParam,0,0)", pbg->ToDevice(dc, 0, 0));
}

LResult SplashDlg::WndProc(unsigned msg, WParam w, LParam l)
{
    switch (msg) {
    case MSG_PAINT:
        Paint();
        return 0;
    case MSG_LBUTTONDOWN:
        EndDialog(0);
        return 0;
    default:
        return Dialog::WndProc(msg, w, l);
    }
}
