// A check-box row: the caption is the box's own text; the value is 0 or 1.
#pragma once

#include <string>

#include "controls/FcCtrl.h"
#include "platform/ui/Button.h"

class FcCheckBox : public FcCtrl {
public:
    explicit FcCheckBox(std::string caption) : text(std::move(caption)) {}

    int Create(VeForm* form, std::shared_ptr<const UiFont> font, Rect r1, int szx, int& cid) override;
    int OnNotify(int id, unsigned code) override;
    void SetValue(intptr_t value) override;
    intptr_t GetValue() override { return btn.GetCheck(); }
    void Enable(int on) override { btn.Enable(on != 0); }

    Button btn{CtlKind::CheckBox};
    int id = 0;

private:
    std::string text;
};
