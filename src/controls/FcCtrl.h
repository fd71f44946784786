// One row of an effect form: a few child windows of the form that show one value of the
// selected objects, bound to a property path. A row never writes to the document: every
// change the user makes is posted to its form as WMU_FORMVALUE with the address of the row's
// key and the value, and values the program sets are shown without any notice (a busy flag
// makes the row ignore the notifications its own update causes, which the standard controls
// send at once).
//
// A row keeps up to three part rectangles in form coordinates. A negative left edge, or a
// right edge of 0 or less, counts from the right edge of the width the row is laid out for,
// so stretched parts follow the form when it is resized.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Rect.h"
#include "platform/ui/StaticText.h"

class UiFont;
class VeForm;
class Wnd;

class FcCtrl {
public:
    static constexpr int kParts = 3;

    virtual ~FcCtrl();
    // Creates the row's windows inside r1 (form pixels), each taking the next id from cid.
    virtual int Create(VeForm* form, std::shared_ptr<const UiFont> font, Rect r1, int szx, int& cid);
    // Offered every command and control message of the form: 0 when the row recognised it
    // and posted its value, -1 while the row is busy, 1 otherwise.
    virtual int OnNotify(int id, unsigned code);
    virtual void SetValue(intptr_t value);
    virtual intptr_t GetValue();
    virtual void Enable(int on);
    // Moves each part window to its part rectangle resolved against width.
    virtual void Layout(int width);

    // A part rectangle resolved against a width (the rule above); traced when empty.
    Rect GetRect(int part, int szx) const;
    static Rect Resolve(const Rect& r, int width);
    void PostValue(intptr_t value);
    // The last dot-separated part of the key (the whole key without a dot).
    std::string GetName() const;

    std::string key;
    VeForm* form = nullptr;
    Rect rect[kParts];
    Wnd* part[kParts] = {nullptr, nullptr, nullptr};

protected:
    static Size TextExtent(const std::string& text, const UiFont* font);
    // The label at the row's left, as wide as its text plus 5 dialog units; r1 then starts at
    // its right edge.
    int AddLabel(const std::string& text, const std::shared_ptr<const UiFont>& font, Rect& r1, int& cid);
    // Runs OnNotify's common steps: busy rows answer -1; match decides and posts.
    template <class F>
    int Report(F&& match)
    {
        if (busy) return -1;
        busy = 1;
        const bool handled = match();
        busy = 0;
        return handled ? 0 : 1;
    }
    // Held while the row shows a value, so its own controls' notices are ignored.
    struct Busy {
        explicit Busy(int& b) : flag(b) { flag = 1; }
        ~Busy() { flag = 0; }
        int& flag;
    };

    StaticText label;
    int busy = 0;
};
