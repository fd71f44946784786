// The "HTML Code for your logo..." dialog after a save for the web: the snippet that puts the
// saved image on a page at its size in CSS pixels (for WebP a <picture> element with the PNG
// fallback beside it), a note on what to do with it, and Copy Code, which puts the snippet on
// the clipboard as text. File names go into the snippet percent-encoded, so that no name can
// break out of its attribute.
#pragma once

#include <string>

#include "platform/ui/Dialog.h"

class SaveWebHtm : public Dialog {
public:
    enum : int { IDC_HTML = 1420, IDC_NOTE = 1282, IDC_COPY = 1325 };

    SaveWebHtm(int width, int height, std::string ext, std::string name, std::string fbname);

    // The snippet and the note for the members' values.
    static std::string Snippet(int width, int height, const std::string& ext, const std::string& name,
                               const std::string& fbname);
    static std::string Note(int width, int height, const std::string& ext, const std::string& name,
                            const std::string& fbname);
    // A file name as a URL attribute's value: percent-encoded UTF-8, safe inside quotes.
    static std::string UrlAttr(const std::string& name);

    int width, height;        // the image's size on the page, in CSS pixels
    std::string ext;          // "webp", "png" or "jpeg"
    std::string name;         // the saved file's name
    std::string fbname;       // the fallback PNG's name (WebP) or the file title
    std::string html;         // the snippet shown and copied

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, unsigned code, WndHandle control) override;

private:
    static DlgTemplate Layout();
};
