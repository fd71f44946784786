// The Text page: the characters, the font, bold, italic, spacing and the warp with its size
// and origin. Choosing a warp resets its size and origin; choosing none disables them.
#pragma once

#include "controls/VeForm.h"

class FoText : public VeForm {
protected:
    void BuildCtrls() override;
    void OnValueChanged(const std::string& name, intptr_t value, int user) override;
};
