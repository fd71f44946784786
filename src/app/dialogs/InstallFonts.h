// The "Install Additional Fonts" dialog: the fonts installed on the system for a chosen
// character set, a preview of the selected one in a chosen style with a test text, and the
// install button that adds it to the program's font table and records it in the settings, so
// that it loads again at every start.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/dialogs/PreviewFont.h"
#include "controls/FontPreviewWnd.h"
#include "platform/ui/Dialog.h"

class ListBox;

class InstallFonts : public Dialog {
public:
    enum : int {
        IDC_PREVIEW_CAPTION = 1244,
        IDC_PREVIEW_PLACE = 1240,
        IDC_TEST_STRING = 1034,
        IDC_INSTALL = 1088,
        IDC_LIST_CAPTION = 1242,
        IDC_FONTS = 1001,
        IDC_STYLE = 1003,
        IDC_CHARSET = 1004,
        IDC_FINST_PREVIEW = 1353,
    };
    static constexpr size_t kMaxNames = 10000;

    struct CharsetRow {
        const char* name;
        int cs1;  // the character-set value recorded with the font
        int cs2;  // its code page, -1 for the default
    };
    static const CharsetRow kCharsets[13];

    explicit InstallFonts(Wnd* parent);
    static DlgTemplate MakeTemplate();
    int DoModal() { return Dialog::DoModal(parent_); }

    // Rebuilds the font list (when reenumerate) and reloads the preview font.
    void UpdateList(bool reenumerate);
    void OnInstall();

    const std::vector<std::string>& Names() const { return swfont; }
    FontPreviewWnd& Preview() { return preview; }

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, unsigned code, WndHandle control) override;

private:
    void ReadChoices();
    void Enumerate();
    void FillList();
    void SetListCaption();
    void LoadPreviewFont();
    void DropFamily(const std::string& name, const std::string& why);
    ListBox* List() const;

    Wnd* parent_;
    std::string fname;
    int style = 0;
    int charset = 1;
    int codepage = -1;
    bool initialised = false;
    bool busy_ = false;  // the list notifies its selection while UpdateList fills it
    std::vector<std::string> swfont;
    FontPreviewWnd preview;
    std::optional<PreviewFont> loaded_;  // what the temporary slot holds
    std::set<std::string> dropped_;      // families that cannot be used, out of the list
};
