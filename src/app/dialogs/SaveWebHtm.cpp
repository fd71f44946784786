/*
 * Builds and shows the HTML snippet for an image saved for the web. OnInitDialog computes the
 * snippet once from the constructor's values, keeps it in html and shows it with the note; Copy
 * Code puts that same stored text on the clipboard. Snippet and Note are static and depend only on
 * their arguments, choosing a plain <img> or a <picture> with a PNG fallback by whether ext is
 * "webp".
 */
#include "app/dialogs/SaveWebHtm.h"

#include "platform/Clipboard.h"
#include "platform/Str.h"
#include "platform/ui/UiMsg.h"

SaveWebHtm::SaveWebHtm(int w, int h, std::string e, std::string n, std::string fb)
    : Dialog(Layout()), width(w), height(h), ext(std::move(e)), name(std::move(n)), fbname(std::move(fb))
{
}

DlgTemplate SaveWebHtm::Layout()
{
    const unsigned tab = STYLE_TABSTOP;
    DlgTemplate t;
    t.caption = "HTML Code for your logo...";
    t.cx = 182;
    t.cy = 178;
    t.font = {"MS Shell Dlg", 8};
    t.items = {
        {CtlKind::Static, -1, "HTML Code for your image:", {7, 7, 168, 8}},
        {CtlKind::Edit, IDC_HTML, "", {7, 20, 168, 40}, tab | STYLE_BORDER | STYLE_VSCROLL | EDIT_MULTILINE | EDIT_READONLY},
        {CtlKind::Static, IDC_NOTE, "", {7, 67, 168, 39}, STATIC_WORDWRAP},
        {CtlKind::Static, -1, "", {7, 129, 168, 1}, STATIC_ETCHEDLINE},
        {CtlKind::PushButton, IDC_COPY, "Copy Code", {72, 156, 50, 14}, tab | BUTTON_DEFAULT},
        {CtlKind::PushButton, ID_CANCEL, "Close", {125, 156, 50, 14}, tab},
    };
    return t;
}

std::string SaveWebHtm::UrlAttr(const std::string& n)
{
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    // Each byte is handled alone, so a multi-byte UTF-8 character becomes several %XX groups.
    for (const unsigned char c : n) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            // The high and low four bits of the byte each pick a hex digit: a space (0x20) becomes
            // "%20", so "my logo.png" becomes "my%20logo.png".
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string SaveWebHtm::Snippet(int w, int h, const std::string& e, const std::string& n, const std::string& fb)
{
    // The alt text, width and height are shared by both forms of the snippet and close the img
    // tag.
    const std::string size = " alt=\"Website Logo\" width=\"" + FormatInt(w) + "\" height=\"" + FormatInt(h) + "\">";
    // For a 400 by 200 "a b.png" this gives <img src="a%20b.png" alt="Website Logo" width="400"
    // height="200">.
    if (e != "webp") return "<img src=\"" + UrlAttr(n) + "\"" + size;
    // The WebP goes in the source element and the fallback PNG in the img element that older
    // browsers use.
    return "<picture><source srcset=\"" + UrlAttr(n) + "\" type=\"image/webp\"><img src=\"" + UrlAttr(fb) + "\"" +
           size + "</picture>";
}

std::string SaveWebHtm::Note(int w, int h, const std::string& e, const std::string& n, const std::string& fb)
{
    // Raster formats other than WebP get a reminder with the page size in CSS pixels.
    if (e != "webp")
        return FormatC("Please set correct image width (%dpx) and height (%dpx) on your Web page\n\n"
                       "Logo can be blurry or too large otherwise!",
                       w, h);
    // The names appear here unencoded, as they are plain text in a static control.
    return "We've saved " + n + " and a fallback PNG for older browsers: " + fb +
           ". Please use html code above on your webpage to be sure that older browsers correctly displays your image";
}

bool SaveWebHtm::OnInitDialog()
{
    const bool r = Dialog::OnInitDialog();
    // Stored so that Copy Code copies exactly what the edit box shows.
    html = Snippet(width, height, ext, name, fbname);
    SetItemText(IDC_HTML, html);
    SetItemText(IDC_NOTE, Note(width, height, ext, name, fbname));
    return r;
}

bool SaveWebHtm::OnCommand(int id, unsigned code, WndHandle control)
{
    // Only Copy Code is handled here; every other command goes to the base dialog.
    if (id != IDC_COPY) return Dialog::OnCommand(id, code, control);
    // A clipboard that cannot be reached keeps what it held; the dialog stays open either way.
    if (code == BUTTON_CLICKED) {
        ClipContent content;
        content.text = html;
        Clipboard().Set(std::move(content));
    }
    // Every notification from Copy Code is consumed, not only clicks.
    return true;
}
