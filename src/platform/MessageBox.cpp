#include "platform/MessageBox.h"

#include <cstdio>

namespace {

int DefaultPresenter(const std::string& text, int buttons)
{
    std::fprintf(stderr, "%s\n", text.c_str());
    switch (buttons) {
    case MsgOkCancel: case MsgYesNoCancel: return IdCancel;
    case MsgYesNo: return IdNo;
    default: return IdOk;
    }
}

MessagePresenter& Presenter()
{
    static MessagePresenter p = DefaultPresenter;
    return p;
}

} // namespace

int ShowMessage(const std::string& text, int buttons)
{
    return Presenter()(text, buttons);
}

void SetMessagePresenter(MessagePresenter presenter)
{
    Presenter() = presenter ? std::move(presenter) : MessagePresenter(DefaultPresenter);
}
