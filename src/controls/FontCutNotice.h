// What choosing a font owes the user when its glyphs leave a selected text's line longer than
// one text draws: a notice beside where the font was chosen, leaving the keyboard and the
// control where they are. The characters stay as they are; only the drawing stops.
#pragma once

#include "platform/Rect.h"

class NoticePopup;
class Wnd;

// Shows in popup, at pt (screen pixels) over owner, the first selected text of the document
// the font now cuts and how many more it cuts; false, showing nothing, when none is cut.
bool ShowFontCutNotice(NoticePopup& popup, Wnd* owner, Point pt);
