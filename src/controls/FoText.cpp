#include "controls/FoText.h"

#include <algorithm>

#include "controls/FcComboBox.h"
#include "controls/FcEditLine.h"
#include "controls/FcSlider.h"
#include "imaging/FtLib.h"

namespace {

constexpr int kMaxFonts = 999;

std::vector<std::string> FontNames()
{
    std::vector<std::string> names;
    const int n = std::min(FtLib::GetFontCount(), kMaxFonts);
    for (int i = 0; i < n; ++i) {
        std::string name = FtLib::GetFontName(i);
        // An empty name would end the list early: the entries after it must stay reachable.
        if (!name.empty()) names.push_back(std::move(name));
    }
    return names;
}

}  // namespace

void FoText::BuildCtrls()
{
    AddRow(std::make_unique<FcEditLine>("Text:"), "text.text");
    AddRow(std::make_unique<FcComboBox>("Font:", FontNames(), 1), "text.font");
    AddRow(std::make_unique<FcSlider>("Bold, (%d%%)", -100, 100), "text.bold");
    AddRow(std::make_unique<FcSlider>("Italic, (%d%%)", -100, 100), "text.italic");
    AddRow(std::make_unique<FcSlider>("Char Spacing, (%d%%)", -20, 100), "text.spacing");
    AddRow(std::make_unique<FcComboBox>("Warp:",
                                        FcComboBox::Items{"None", "Circle Inside", "Circle Outside", "Arc Lower", "Arc Upper", "Bulge", "Arch"}),
           "text.warp0", 100);
    AddRow(std::make_unique<FcSlider>("Warp Size, (%d%%)", 0, 100), "text.warp1");
    AddRow(std::make_unique<FcSlider>("Warp Origin, (%d%%)", -100, 100), "text.warp2");
}

void FoText::OnValueChanged(const std::string& name, intptr_t, int user)
{
    if (!NameIs(name, "warp0")) return;
    EnableCtrls("warp1,warp2", GetCtrlValue("warp0") > 0);
    // Only a warp the user chooses starts from the default size and origin; one read from
    // the document keeps its own.
    if (user == 1) {
        SetCtrlValue("warp1", 75);
        SetCtrlValue("warp2", 0);
    }
}
