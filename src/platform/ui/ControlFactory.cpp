/*
 * Maps a template item's kind to a new, not yet created standard control; the caller owns it and
 * must call Create to get a window. Any kind not listed here falls back to a static text.
 */
#include "platform/ui/ControlFactory.h"

#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/StaticText.h"
#include "platform/ui/Trackbar.h"
#include "platform/ui/UpDown.h"

std::unique_ptr<Control> MakeStandardControl(CtlKind kind)
{
    switch (kind) {
    case CtlKind::PushButton:
    case CtlKind::CheckBox:
    case CtlKind::GroupBox:
    // The four button kinds share one class, which keeps the kind to decide how it draws and
    // behaves.
    case CtlKind::OwnerDraw: return std::make_unique<Button>(kind);
    case CtlKind::Edit: return std::make_unique<Edit>();
    case CtlKind::ScrollBar: return std::make_unique<ScrollBar>(true);
    // Both combo kinds are the same class; only the editable flag differs.
    case CtlKind::DropList: return std::make_unique<ComboBox>(false);
    case CtlKind::ComboEdit: return std::make_unique<ComboBox>(true);
    case CtlKind::ListBox: return std::make_unique<ListBox>();
    case CtlKind::Trackbar: return std::make_unique<Trackbar>();
    case CtlKind::UpDown: return std::make_unique<UpDown>();
    case CtlKind::Progress: return std::make_unique<ProgressBar>();
    default: return std::make_unique<StaticText>();
    }
}
