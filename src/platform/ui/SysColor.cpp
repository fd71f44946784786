#include "platform/ui/SysColor.h"

uint32_t GetSysColor(SysColor c)
{
    // A classic, quiet scheme: light grey faces, one-pixel bevels, white fields.
    static constexpr uint32_t kColors[COLOR_COUNT] = {
        0xffdcdcdc,  // face
        0xff000000,  // face text
        0xffa0a0a0,  // shadow
        0xffffffff,  // highlight
        0xff646464,  // dark shadow
        0xff8c8c8c,  // grey text
        0xff0060c0,  // hot light
        0xffffffff,  // window
        0xff000000,  // window text
        0xff3a6ea5,  // highlight
        0xffffffff,  // highlight text
        0xffececec,  // scroll bar trough
        0xff3a6ea5,  // active caption
        0xffd7e4f2,  // inactive caption's gradient end
    };
    return c >= 0 && c < COLOR_COUNT ? kColors[c] : 0xff000000;
}
