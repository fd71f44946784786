#include "controls/FoText.h"

#include <algorithm>
#include <optional>

#include "controls/FcComboBox.h"
#include "controls/FcEditLine.h"
#include "controls/FcSlider.h"
#include "controls/FontCutNotice.h"
#include "imaging/FtLib.h"
#include "platform/CodePage.h"
#include "platform/Str.h"
#include "scene/PqScene.h"
#include "scene/PqText.h"
#include "scene/StBase.h"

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

// A text key of the document's selected text; none without one.
std::optional<std::string> SelectedTextKey(const char* path)
{
    intptr_t v = 0;
    if (!StBase::gscene || !StBase::gscene->GetParam(path, &v) || !v) return std::nullopt;
    return *reinterpret_cast<const std::string*>(v);
}

}  // namespace

void FoText::BuildCtrls()
{
    AddRow(std::make_unique<FcEditLine>("Text:"), "text.utf8");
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

std::string FoText::RefusedCharNotice(char32_t ch, const std::string& font, const std::u32string& others)
{
    const std::string what = "The character \"" + ToUtf8(std::u32string(1, ch)) + "\" (" +
                             FormatC("U+%04X", static_cast<unsigned>(ch)) + ") cannot be added: ";
    if (!PqText::FontHasChar(font, ch)) return what + "the font \"" + font + "\" has no such character";
    if (!PqText::LineFits(font, others + ch))
        return what + "the line is as long as one text can be (" + std::to_string(others.size()) +
               " characters in this font); start another text for the rest";
    return what + "a text keeps its characters in one character set, and none holds it together with the "
                  "text's other characters";
}

// What the text took of the typed characters: when one was left out, the field goes back to
// the text and the notice names the character.
void FoText::CheckTaken(const std::string& typed)
{
    const std::optional<std::string> read = SelectedTextKey("text.utf8");
    if (!read || *read == typed) return;
    const std::string& taken = *read;
    const std::u32string want = FromUtf8(typed), have = FromUtf8(taken);
    size_t i = 0;
    while (i < have.size() && i < want.size() && have[i] == want[i]) ++i;
    auto* row = dynamic_cast<FcEditLine*>(FindCtrl("utf8"));
    if (!row) return;
    row->SetValue(reinterpret_cast<intptr_t>(&taken));
    const int at = static_cast<int>(ToUtf8(have.substr(0, i)).size());
    row->edit.SetSel(at, at);
    if (i == want.size()) return;
    const std::string name = SelectedTextKey("text.font").value_or("");
    const Rect field = row->edit.GetWindowRect();
    refusal.ShowAt(this, Point(field.left, field.bottom + 2), RefusedCharNotice(want[i], name, have));
}

// A font of larger glyphs may draw fewer of the selected texts' characters than the last
// one: the notice under the Font field says so, and the characters stay as they are.
void FoText::CheckDrawn()
{
    auto* row = dynamic_cast<FcComboBox*>(FindCtrl("font"));
    if (!row) return;
    const Rect field = row->combo.GetWindowRect();
    ShowFontCutNotice(refusal, this, Point(field.left, field.bottom + 2));
}

void FoText::OnValueChanged(const std::string& name, intptr_t value, int user)
{
    if (NameIs(name, "utf8") && user == 1 && value) CheckTaken(*reinterpret_cast<const std::string*>(value));
    if (NameIs(name, "font") && user == 1) CheckDrawn();
    if (!NameIs(name, "warp0")) return;
    EnableCtrls("warp1,warp2", GetCtrlValue("warp0") > 0);
    // Only a warp the user chooses starts from the default size and origin; one read from
    // the document keeps its own.
    if (user == 1) {
        SetCtrlValue("warp1", 75);
        SetCtrlValue("warp2", 0);
    }
}
