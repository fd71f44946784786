// A one-line link label of the dialogs: "Topic: the link text". The part up to and including
// the first ": " is drawn bold in the text colour, the rest underlined in the link colour; a
// text without ": " is all link. The pointer becomes a hand over it; a click is the ordinary
// button click.
#pragma once

#include "platform/ui/Button.h"

#include <memory>
#include <string>
#include <utility>

class UiFont;

class LinkCtrl : public Button {
public:
    LinkCtrl() : Button(CtlKind::OwnerDraw) {}

    // The bold lead and the link part of a text.
    static std::pair<std::string, std::string> Split(const std::string& text);

    LResult WndProc(unsigned msg, WParam w, LParam l) override;

protected:
    void DrawItemNow(DrawItem& item) override;

private:
    std::shared_ptr<const UiFont> bold_, link_;  // made on the first draw
};
