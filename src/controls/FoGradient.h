// The Shape Fill page: solid colour or a linear or radial gradient with its angle, scale and
// origin; rows that do not apply to the chosen fill are disabled.
#pragma once

#include "controls/VeForm.h"

class FoGradient : public VeForm {
protected:
    void BuildCtrls() override;
    void OnValueChanged(const std::string& name, intptr_t value, int user) override;
};
