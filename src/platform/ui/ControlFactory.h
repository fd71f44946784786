// The standard control object for a template item's kind.
#pragma once

#include <memory>

#include "platform/ui/Control.h"
#include "platform/ui/DlgTemplate.h"

std::unique_ptr<Control> MakeStandardControl(CtlKind kind);
