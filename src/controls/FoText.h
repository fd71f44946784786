// The Text page: the characters, the font, bold, italic, spacing and the warp with its size
// and origin. Choosing a warp resets its size and origin; choosing none disables them.
//
// The Text field edits the characters as the interface holds them (UTF-8): the text converts
// them through its code page. A character no page of the font can hold with the rest is not
// taken: the field shows the text as it is and a notice under it names the character and
// says why, without taking the keyboard, so that typing goes on. A font chosen whose glyphs
// make the line longer than one text draws gets a notice under the Font field in the same way.
#pragma once

#include <string>

#include "controls/VeForm.h"
#include "platform/ui/NoticePopup.h"

class FoText : public VeForm {
public:
    // The notice for a character a text in the font, holding the others, cannot take, as
    // typing anywhere shows it: the font has no glyph for it, the line would be too long, or
    // no character set holds it with the others.
    static std::string RefusedCharNotice(char32_t ch, const std::string& font, const std::u32string& others);
    // The refusal on screen under the Text field, beside the typing.
    const NoticePopup& Refusal() const { return refusal; }

protected:
    void BuildCtrls() override;
    void OnValueChanged(const std::string& name, intptr_t value, int user) override;

private:
    void CheckTaken(const std::string& typed);
    void CheckDrawn();

    NoticePopup refusal;
};
