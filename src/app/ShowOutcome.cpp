/*
 * Shows a failed outcome's message as an error, then answers its success.
 */
#include "app/ShowOutcome.h"

#include "platform/MessageBox.h"

bool ShowOutcome(const Outcome& o)
{
    if (!o.ok && !o.message.empty()) ShowMessage(o.Text(), MsgOk, MsgIconError);
    return o.ok;
}
