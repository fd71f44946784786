// The preview strip of the gradient editor: the gradient it is given drawn across the whole
// width over a checkerboard, so that transparency shows, in a sunken frame.
#pragma once

#include "controls/BaseButton.h"

struct GradData;

class GradView : public BaseButton {
public:
    void Draw(PaintDc& dc, const Rect& client) override;

    GradData* gd = nullptr;  // the gradient shown; the owner keeps it alive
};
