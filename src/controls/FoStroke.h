// The Stroke page: style, opacity and size, and a solid or gradient fill of its own.
#pragma once

#include "controls/VeForm.h"

class FoStroke : public VeForm {
protected:
    void BuildCtrls() override;
    void OnValueChanged(const std::string& name, intptr_t value, int user) override;
};
