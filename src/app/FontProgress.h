// The small "Please Wait..." window the install-fonts dialog shows while it examines the
// installed fonts: the name of the font being examined, repainted at once for every font.
#pragma once

#include <string>

#include "platform/ui/Dialog.h"

class FontProgress : public Dialog {
public:
    static constexpr int IDC_FONT = 1343;
    FontProgress();
    // Shows name and repaints now: the examination runs inside one handler without a loop.
    void ShowFont(const std::string& name);
};
