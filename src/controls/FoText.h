// The Text page: the characters, the font, bold, italic, spacing and the warp with its size
// and origin. Choosing a warp resets its size and origin; choosing none disables them.
//
// The Text field edits the characters as the interface holds them (UTF-8): the text converts
// them through its code page. A character no page of the font can hold with the rest is not
// taken: the field shows the text as it is and a notice names the character.
#pragma once

#include <string>

#include "controls/VeForm.h"

class FoText : public VeForm {
public:
    // The notice for a character a text cannot take, as typing anywhere shows it.
    static std::string RefusedCharNotice(char32_t ch);

protected:
    void BuildCtrls() override;
    void OnValueChanged(const std::string& name, intptr_t value, int user) override;

private:
    void CheckTaken(const std::string& typed);
};
