#include "app/dialogs/ExportProgressUi.h"

#include "app/main/MainWnd.h"
#include "platform/window/WindowSystem.h"

ExportProgressUi::~ExportProgressUi() { CloseProgress(); }

void ExportProgressUi::BeginWait(Wnd*)
{
    WindowSystem* ws = WindowSystem::Get();
    if (!ws || waits_++ > 0) return;
    saved_ = ws->CurrentCursor();
    ws->SetCursor(Cursor(CURSOR_WAIT));
}

void ExportProgressUi::EndWait()
{
    WindowSystem* ws = WindowSystem::Get();
    if (!ws || waits_ == 0 || --waits_ > 0) return;
    ws->SetCursor(saved_);
}

int ExportProgressUi::OpenProgress(Wnd* owner, const std::string& text)
{
    CloseProgress();
    dlg_ = std::make_unique<ExportProgress>(text);
    if (!dlg_->Create(owner, true)) {
        dlg_.reset();
        return 0;
    }
    owner_ = owner;
    EnableOwner(false);
    dlg_->UpdateNow();
    // The first band keeps the thread busy: what the closing file dialog uncovered is drawn
    // now, or it would stay on the screen behind this window until then (no window manager
    // keeps a picture of it).
    if (WindowSystem* ws = WindowSystem::Get()) ws->PumpUntilIdle();
    return 1;
}

// The export runs on the one UI thread: between bands the pending messages are handled here,
// so the dialog paints, the close box answers and the desktop sees a live program.
int ExportProgressUi::SetProgress(int percent)
{
    if (!dlg_ || !dlg_->IsWindow()) return 0;
    dlg_->SetPos(percent);
    dlg_->UpdateNow();
    if (WindowSystem* ws = WindowSystem::Get()) ws->PumpUntilIdle();
    return dlg_ && dlg_->IsWindow() && !dlg_->Stopped() && !(WindowSystem::Get() && WindowSystem::Get()->QuitPosted());
}

void ExportProgressUi::CloseProgress()
{
    if (!dlg_) return;
    EnableOwner(true);
    dlg_->Destroy();
    dlg_.reset();
    owner_ = nullptr;
}

void ExportProgressUi::EnableOwner(bool on)
{
    if (!owner_ || !owner_->IsWindow()) return;
    if (!on && !owner_->IsEnabled()) return;  // someone else's; leave it so
    if (on && !disabled_) return;
    if (MainWnd* mw = dynamic_cast<MainWnd*>(owner_)) mw->EnableAll(on);
    else owner_->Enable(on);
    disabled_ = !on;
}
