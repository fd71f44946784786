/*
 * A dialog that lists the font families of the charset picked, previews the selected family in a
 * style with a test text, and installs the face in the temporary font slot into the application's
 * font table, recording it in the settings. OnInitDialog fills the style and charset lists,
 * creates the preview and then runs UpdateList, which every later choice goes through. UpdateList
 * reads the choices, refills the list only when the charset changes, takes the selected family
 * into fname and loads it for the preview. A family whose face fails through a fault of the font
 * is dropped from the list until the dialog closes.
 */
#include "app/dialogs/InstallFonts.h"

#include "app/dialogs/ShowOutcome.h"
#include "imaging/FtLib.h"
#include "imaging/Veri.h"
#include "platform/MessageBox.h"
#include "platform/Settings.h"
#include "platform/fonts/InstalledFonts.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"

// Each row holds the name the Charset list shows, then cs1 and cs2, which ReadChoices copies into
// charset and codepage; the rows are added in this order, so a list index is a row index.
const InstallFonts::CharsetRow InstallFonts::kCharsets[13] = {
    {"ANSI", 0, -1},           {"East Europe", 238, 1250}, {"Russian", 204, 1251},   {"Greek", 161, 1253},
    {"Hebrew", 177, 1255},     {"Turkish", 162, 1254},     {"Arabic", 178, 1256},    {"Baltic", 186, 1257},
    {"Chinese BIG5", 136, 950}, {"GB2312", 134, 936},      {"Hangul", 129, 949},     {"Thai", 222, 874},
    {"Shift JIS", 128, 932},
};

// The hidden placeholder only lends its rectangle to the preview control; Close is ID_CANCEL, so
// closing goes the way of Cancel.
DlgTemplate InstallFonts::MakeTemplate()
{
    using F = InstallFonts;
    const unsigned tab = STYLE_TABSTOP;
    DlgTemplate t;
    t.caption = "Install Additional Fonts";
    t.cx = 316;
    t.cy = 189;
    t.font = {"MS Sans Serif", 8};
    t.items = {
        {CtlKind::Static, F::IDC_PREVIEW_CAPTION, "Font Preview", {7, 7, 164, 8}},
        {CtlKind::Static, F::IDC_PREVIEW_PLACE, "Static", {7, 18, 164, 90}, STYLE_HIDDEN},
        {CtlKind::Static, -1, "Test String", {7, 118, 36, 8}},
        {CtlKind::Edit, F::IDC_TEST_STRING, "", {44, 115, 127, 14}, tab | STYLE_BORDER | EDIT_AUTOHSCROLL},
        {CtlKind::PushButton, F::IDC_INSTALL, "Install Selected Font...", {74, 133, 97, 14}, tab},
        {CtlKind::Static, F::IDC_LIST_CAPTION, "Select from installed fonts:", {185, 7, 107, 8}},
        {CtlKind::ListBox, F::IDC_FONTS, "", {185, 19, 122, 90}, tab | STYLE_BORDER | STYLE_VSCROLL | LIST_SORT | LIST_NOTIFY},
        {CtlKind::Static, -1, "Font Style:", {186, 123, 38, 8}},
        {CtlKind::DropList, F::IDC_STYLE, "", {226, 120, 83, 131}, tab},
        {CtlKind::Static, -1, "Charset:", {186, 138, 38, 8}},
        {CtlKind::DropList, F::IDC_CHARSET, "", {226, 135, 83, 116}, tab},
        {CtlKind::Static, -1, "", {7, 158, 302, 1}, STATIC_ETCHEDLINE},
        {CtlKind::PushButton, ID_CANCEL, "Close", {227, 168, 82, 14}, tab},
    };
    return t;
}

namespace {

// A missing box, no selection (-1) or an index at or past count all read as 0, so the index can
// always be used on a table of count rows.
int Selection(const Dialog& d, int id, int count)
{
    const ComboBox* box = d.Item<ComboBox>(id);
    const int sel = box ? box->GetCurSel() : 0;
    return sel >= 0 && sel < count ? sel : 0;
}

}  // namespace

InstallFonts::InstallFonts(Wnd* parent) : Dialog(MakeTemplate()), parent_(parent) {}

ListBox* InstallFonts::List() const { return Item<ListBox>(IDC_FONTS); }

bool InstallFonts::OnInitDialog()
{
    const bool r = Dialog::OnInitDialog();
    if (auto* box = Item<ComboBox>(IDC_STYLE)) {
        for (const char* s : {"Regular", "Italic", "Bold", "Bold Italic"}) box->AddString(s);
        box->SetCurSel(0);
    }
    if (auto* box = Item<ComboBox>(IDC_CHARSET)) {
        for (const CharsetRow& c : kCharsets) box->AddString(c.name);
        box->SetCurSel(0);
    }
    SetItemText(IDC_TEST_STRING, "Custom Test String");
    // The preview control takes the hidden placeholder's place.
    const Rect r0 = GetItem(IDC_PREVIEW_PLACE) ? GetItem(IDC_PREVIEW_PLACE)->GetPlacement() : Rect();
    VERI_T("preview.Create(this,r0,IDC_FINST_PREVIEW)", preview.Create(this, r0, IDC_FINST_PREVIEW));
    // UpdateList does nothing until this is set, so no notification raised while the controls
    // above are filled can run it early.
    initialised = true;
    UpdateList(true);
    return r;
}

bool InstallFonts::OnCommand(int id, unsigned code, WndHandle control)
{
    // Only the charset decides which families are listed, so only its change enumerates again; the
    // other choices keep the list.
    if (id == IDC_CHARSET && code == COMBO_SELCHANGE) {
        UpdateList(true);
    } else if ((id == IDC_STYLE && code == COMBO_SELCHANGE) || (id == IDC_TEST_STRING && code == EDIT_CHANGE) ||
               (id == IDC_FONTS && code == LIST_SELCHANGE)) {
        UpdateList(false);
    } else if (id == IDC_INSTALL && code == BUTTON_CLICKED) {
        OnInstall();
    } else {
        return Dialog::OnCommand(id, code, control);
    }
    return true;
}

void InstallFonts::ReadChoices()
{
    // The counts match the four styles and the table's rows, so no choice reads past them.
    style = Selection(*this, IDC_STYLE, 4);
    const CharsetRow& c = kCharsets[Selection(*this, IDC_CHARSET, 13)];
    charset = c.cs1;
    codepage = c.cs2;
}

// The list is fontconfig's answer alone: a desktop with the CJK collections holds hundreds of
// megabytes of faces, and reading each one to list it kept the dialog from opening for
// seconds. A face is read when it is previewed, and a family that cannot be used leaves the
// list then, for as long as the dialog is open.
void InstallFonts::Enumerate()
{
    swfont = ListFontFamilies(codepage, kMaxNames);
    // Dropped families stay out across every later enumeration, whatever the charset.
    std::erase_if(swfont, [this](const std::string& name) { return dropped_.count(name) != 0; });
}

void InstallFonts::FillList()
{
    ListBox* list = List();
    if (!list) return;
    list->ResetContent();
    for (size_t n = 0; n < swfont.size(); ++n) VERI_T("m_wf.AddString(swfont[n])>=0", list->AddString(swfont[n]) >= 0);
    SetListCaption();
    // The family shown before is selected again by prefix: with fname "Arial", the sorted list
    // selects "Arial" ahead of "Arial Black"; with no match the first row is selected, and an
    // empty list gets no selection.
    int sel = 0;
    if (!fname.empty())
        for (int i = 0; i < list->GetCount(); ++i)
            if (list->GetItemText(i).rfind(fname, 0) == 0) {
                sel = i;
                break;
            }
    list->SetCurSel(list->GetCount() ? sel : -1);
}

void InstallFonts::SetListCaption()
{
    SetItemText(IDC_LIST_CAPTION, "Select from installed fonts (" + std::to_string(swfont.size()) + "):");
}

// Only a change of font, style or page loads the font again, so typing a test text reads the
// font once and a font that fails says so once.
void InstallFonts::LoadPreviewFont()
{
    if (fname.empty() || dropped_.count(fname)) return;
    const PreviewFont want{fname, style, codepage};
    // The same family, style and code page as the face already loaded: nothing to read.
    if (loaded_ == want) return;
    // Cleared before loading, so a failed load never leaves the earlier face recorded as current.
    loaded_.reset();
    const PreviewFont::Trial t = want.Load();
    if (t.usable) {
        loaded_ = want;
        preview.SetNote("");
        return;
    }
    // Only a fault of the font drops the family; any other failure shows a note and the family
    // stays listed.
    if (t.fontsFault) DropFamily(fname, t.why);
    else preview.SetNote(fname + " " + t.why);
}

void InstallFonts::DropFamily(const std::string& name, const std::string& why)
{
    dropped_.insert(name);
    std::erase(swfont, name);
    if (ListBox* list = List()) {
        const int at = list->FindStringExact(-1, name);
        if (at >= 0) list->DeleteString(at);
        // The selection is cleared; fname keeps the dropped name, which LoadPreviewFont then
        // skips.
        list->SetCurSel(-1);
    }
    SetListCaption();
    preview.SetNote(name + " " + why + "; it is left out of the list");
}

void InstallFonts::UpdateList(bool reenumerate)
{
    // busy_ keeps a notification raised by this method's own changes to the controls from running
    // it again halfway.
    if (!initialised || busy_) return;
    busy_ = true;
    ReadChoices();
    if (reenumerate) {
        Enumerate();
        FillList();
    }
    // With no selection, fname keeps the last family taken.
    if (const ListBox* list = List(); list && list->GetCurSel() >= 0) fname = list->GetItemText(list->GetCurSel());
    LoadPreviewFont();
    SetItemText(IDC_PREVIEW_CAPTION, "Font Preview (" + fname + "," + kCharsets[Selection(*this, IDC_CHARSET, 13)].name + ")");
    preview.SetText(GetItemText(IDC_TEST_STRING));
    if (preview.IsWindow()) preview.Redraw();
    busy_ = false;
}

void InstallFonts::OnInstall()
{
    // An empty name means the slot holds no face, and nothing is installed.
    const std::string name = FtLib::GetFontName(FtLib::TMP_FONT);
    if (name.empty()) return;
    if (!FtLib::IsFontLoaded(FtLib::kTmpFontName)) {
        ShowMessage("The font and/or charset is not supported: " + name, MsgOk, MsgIconError);
        return;
    }
    if (!FtLib::FindSrcName(name).empty()) {
        ShowMessage("The font is already installed: " + name, MsgOk, MsgIconError);
        return;
    }
    // When the outcome is not accepted, the settings are left untouched.
    if (!ShowOutcome(FtLib::InstallTmpFont())) return;
    loaded_.reset();  // the slot's face went into the table
    // Installed fonts are counted under wFonts; the new one writes section wFont followed by the
    // old count, so with num 2 it writes wFont2 and num becomes 3.
    const int n = Settings::GetInt("wFonts", "num", 0);
    Settings::WriteInt("wFonts", "num", n + 1);
    const std::string section = "wFont" + std::to_string(n);
    Settings::WriteString(section, "font", fname);
    Settings::WriteInt(section, "style", style);
    Settings::WriteInt(section, "cs1", charset);
    Settings::WriteInt(section, "cs2", codepage);
    ShowMessage("The font " + name + " has been installed successfully", MsgOk);
    // loaded_ was cleared, so this reloads the preview from the font table.
    UpdateList(false);
}
