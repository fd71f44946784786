// A one-line text row: a label and a text field. Every keystroke posts the whole text; the
// value is the address of the row's own copy (a std::string), which keeps its address for
// the row's whole life, so a posted value is still good when the form handles it and then
// reads the latest text.
#pragma once

#include <string>

#include "controls/FcCtrl.h"
#include "platform/ui/Edit.h"

class FcEditLine : public FcCtrl {
public:
    explicit FcEditLine(std::string label) : text(std::move(label)) {}

    int Create(VeForm* form, std::shared_ptr<const UiFont> font, Rect r1, int szx, int& cid) override;
    int OnNotify(int id, unsigned code) override;
    void SetValue(intptr_t value) override;
    intptr_t GetValue() override;
    void Enable(int on) override;

    Edit edit;
    int id = 0;

private:
    std::string text;
    std::string current;
};
