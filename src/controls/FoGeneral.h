// The General page: composition, opacity, shape spread and the object's name.
#pragma once

#include "controls/VeForm.h"

class FoGeneral : public VeForm {
protected:
    void BuildCtrls() override;
};
