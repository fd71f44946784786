// The "Image Options" dialog of the document header: whether the canvas has a fixed size,
// its width and height in pixels, inches or centimetres, the resolution in dots per inch and
// the background (transparent, a chosen colour, white or black). When the resolution or a
// fixed canvas size changes it offers to rescale the whole content so that it keeps its place
// on the canvas.
//
// The print form ("Save for High-Resolution Printing") raises a resolution below 150 dpi to
// 300, shows centimetres instead of pixels and rescales without asking. On a fixed canvas it
// shows the canvas at the canvas's own resolution: the opener writes the picture at print
// resolution ÷ canvas resolution.
//
// Nothing of the document changes before every value has been checked, so OK refused by a
// message and then Cancel leaves the document as it was (except for the size of a canvas that
// is not fixed, which follows the content from the moment the dialog opens).
#pragma once

#include "controls/ColorBtn2.h"
#include "platform/ui/Dialog.h"

class PqScene;

class ImgOptDlg : public Dialog {
public:
    enum : int {
        IDC_FIXED = 1342, IDC_WIDTH = 1343, IDC_HEIGHT = 1344, IDC_WIDTH_LABEL = 1346,
        IDC_HEIGHT_LABEL = 1347, IDC_UNITS = 1320, IDC_DPI = 1321, IDC_BACKGROUND = 1329,
        IDC_COLOR_LABEL = 1349, IDC_COLOR_PLACE = 1325, IDC_IMGOP_CLR = 1348,
    };
    enum Background : int { kTransparent = 0, kSolid = 1, kWhite = 2, kBlack = 3 };

    // doc null: the open document.
    explicit ImgOptDlg(Wnd* parent, PqScene* doc = nullptr);

    // The normal form (New, "Image Options...") and the print form (Save for Print), run
    // modally over parent, the main window; ID_OK or ID_CANCEL.
    static int Run(Wnd* parent, PqScene* doc = nullptr);
    static int RunForPrint(Wnd* parent, PqScene* doc = nullptr);
    int DoModal() { return Dialog::DoModal(parent_); }

    int printmode = 0;  // set by the opener before the dialog runs

    // The text of a size in pixels shown in a unit (0 pixels, 1 inches, 2 cm) at dpi.
    static std::string FormatSize(float px, int units, int dpi);
    // The number a size field holds, read whole: blanks around it, a decimal point and an
    // exponent allowed; NaN for any other text ("12px", "1e309", "700,9"), which no size
    // accepts, so a typed text is taken as it reads or refused, never cut to its prefix.
    static double ReadSize(const std::string& text);

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, unsigned code, WndHandle control) override;
    void OnOK() override;

private:
    static DlgTemplate Layout();
    void MeasureContent();
    void UpdateControls();
    void OnBackgroundChange() { UpdateControls(); }
    void OnUnitsChange() { UpdateControls(); }
    void OnFixedCanvas() { UpdateControls(); }
    void OnDpiEdit();
    void OnDpiSelect();
    void OnWidthChange() { OnSizeChange(IDC_WIDTH, ew); }
    void OnHeightChange() { OnSizeChange(IDC_HEIGHT, eh); }
    void OnSizeChange(int id, float& edited);
    void TakeDpi(int value);
    int Units() const;
    // The resolution the size fields show and read at: the edited one, but in the print form
    // a fixed canvas keeps its own, so the fields show the printed size the user set (the
    // print resolution only decides how many pixels the picture gets).
    int SizeDpi() const;
    int Fixed() const;
    // The size a field asks for in pixels at the edited resolution.
    float FieldPixels(int id, float edited) const;
    bool AskRescale(const char* printText, const char* askText) const;
    void Rescale(float factor);

    // The background colour: its picker edits cbtn.clr, which OK writes to the document.
    ColorBtn2 cbtn;
    Wnd* parent_;
    PqScene* doc_;
    int initialized = 0;
    int updating_ = 0;    // the fields are being written, not typed into
    float ew = 0, eh = 0; // the edited width and height in pixels
    int cw = 0, ch = 0;   // the content's size in pixels, measured at opening
    int edpi = 72;        // the edited resolution
};
