// The Reflection page.
#pragma once

#include "controls/VeForm.h"

// A VeForm page whose rows BuildCtrls adds and OnValueChanged watches.
class FoReflect : public VeForm {
protected:
    void BuildCtrls() override;
    void OnValueChanged(const std::string& name, intptr_t value, int user) override;
};
