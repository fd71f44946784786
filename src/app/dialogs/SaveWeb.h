// The "Save Image for Web..." dialog: the format (lossless WebP, PNG, SVG or JPEG), the HiDPI
// factor and whether the background stays transparent, then a file. Raster formats are
// written at the factor's scale and followed by the HTML snippet dialog; WebP also writes a
// PNG fallback beside itself. The format and the factor are kept in the settings ("saveweb":
// "ext", "dpi"); the transparency is the document's own flag.
#pragma once

#include <string>

#include "controls/LinkCtrl.h"
#include "platform/ui/Dialog.h"

class PqScene;

class SaveWeb : public Dialog {
public:
    enum : int { IDC_LINK = 1325, IDC_FORMAT = 1422, IDC_HIDPI = 1321, IDC_TRANSPARENT = 1342 };
    enum : int { kWebp = 0, kPng = 1, kSvg = 2, kJpeg = 3, kFormats = 4 };

    // doc null: the open document.
    explicit SaveWeb(PqScene* doc = nullptr);
    // Runs the dialog modally over parent, the main window; ID_OK or ID_CANCEL.
    static int Run(Wnd* parent, PqScene* doc = nullptr);

    // The extension of a format index ("webp", "png", "svg", "jpeg").
    static const char* Extension(int format);
    // The factor a HiDPI entry names: its leading digits, within 1 to 4.
    static int Factor(const std::string& text);
    // The PNG beside a WebP file: the path without its file name's extension, then "_fb.png".
    static std::string FallbackPath(const std::string& path);
    // The file name of a path, and that name without its extension.
    static std::string FileName(const std::string& path);
    static std::string FileTitle(const std::string& path);

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, unsigned code, WndHandle control) override;
    void OnOK() override;

private:
    static DlgTemplate Layout();
    void UpdateControls();
    bool ChooseFile(const std::string& ext, std::string& path);
    bool SaveRaster(int format, int f, const std::string& path);

    PqScene* doc_;
    LinkCtrl link;
};
