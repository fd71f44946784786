#include "platform/ui/ControlFactory.h"

#include "platform/ui/Button.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/StaticText.h"

std::unique_ptr<Control> MakeStandardControl(CtlKind kind)
{
    switch (kind) {
    case CtlKind::PushButton:
    case CtlKind::CheckBox:
    case CtlKind::GroupBox:
    case CtlKind::OwnerDraw: return std::make_unique<Button>(kind);
    case CtlKind::Edit: return std::make_unique<Edit>();
    case CtlKind::ScrollBar: return std::make_unique<ScrollBar>(true);
    default: return std::make_unique<StaticText>();
    }
}
