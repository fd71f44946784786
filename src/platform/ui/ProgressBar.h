// A progress bar: a sunken box filled from the left in proportion to its position in its
// range (0 .. 100 unless set).
#pragma once

#include "platform/ui/Control.h"

class ProgressBar : public Control {
public:
    void SetRange(int min, int max);
    void SetPos(int pos);  // clamped
    int GetPos() const { return pos_; }
    bool IsTabStop() const override { return false; }

protected:
    void Paint(Dc& dc) override;

private:
    int min_ = 0, max_ = 100, pos_ = 0;
};
