#include "app/dialogs/ShowOutcome.h"

#include "platform/MessageBox.h"

bool ShowOutcome(const Outcome& o)
{
    if (!o.message.empty()) ShowMessage(o.Text(), MsgOk, o.ok ? MsgIconInfo : MsgIconError);
    return o.ok;
}
