/*
 * Copies each value in the direction fixed at construction. A control that cannot be found, or is
 * not of the needed type, marks the exchange failed and leaves the value untouched.
 */
#include "platform/ui/DataExchange.h"

#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"

void DataExchange::Text(int id, std::string& value)
{
    Wnd* w = dlg_.GetItem(id);
    if (!w) {
        failed_ = true;
        return;
    }
    if (saving_) value = w->GetText();
    else w->SetText(value);
}

void DataExchange::Check(int id, int& value)
{
    auto* b = dlg_.Item<Button>(id);
    if (!b) {
        failed_ = true;
        return;
    }
    if (saving_) value = b->GetCheck();
    else b->SetCheck(value != 0);
}
