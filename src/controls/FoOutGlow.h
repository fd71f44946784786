// The Outer Glow page.
#pragma once

#include "controls/VeForm.h"

// Enables its colour, opacity, size and spread rows only while the glow is enabled.
class FoOutGlow : public VeForm {
protected:
    void BuildCtrls() override;
    void OnValueChanged(const std::string& name, intptr_t value, int user) override;
};
