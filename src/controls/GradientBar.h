// The gradient editor, the modal "Gradient Tool" dialog a gradient swatch opens on its own
// gradient: two stop bars around a preview strip, a hue shift for all colour stops, the
// selected stop's colour or opacity, Delete, the interpolation style, and named presets kept
// in "\data\gset.dat". The edit is live: the gradient is changed in place and the swatch is
// told after every change (WMU_VALUECHANGED), so the document follows at once. Cancel puts
// the gradient back exactly as it was at opening and tells the swatch once more.
#pragma once

#include "controls/ColorBtn2.h"
#include "controls/GradPreset.h"
#include "controls/GradSlider.h"
#include "controls/GradView.h"
#include "controls/Slider2.h"
#include "platform/ui/Dialog.h"

#include <memory>

class ComboBox;

enum : int {
    IDC_GRAD_PRESETS = 1320,
    IDC_GRAD_SAVE = 1321,
    IDC_GRAD_DELETE = 1325,
    IDC_GRAD_CLRPLACE = 1326,
    IDC_GRAD_OPACPLACE = 1327,
    IDC_GRAD_BARSPLACE = 1328,
    IDC_GRAD_STYLE = 1329,
    IDC_GRAD_HUEPLACE = 1330,
    IDC_GRAD_CLR = 1331,
    IDC_GRAD_OPAC = 1332,
    IDC_GRAD_OPSL = 1333,
    IDC_GRAD_CLSL = 1334,
    IDC_GRAD_GRV = 1335,
    IDC_GRAD_HUE = 1336,
    IDC_GRAD_STOPLABEL = 1337,
    IDC_GRAD_OK = 1036,
};

class GradientBar : public Dialog {
public:
    GradientBar();
    ~GradientBar() override;
    static DlgTemplate Layout();

    // Edits gradient in place, modally, for the swatch that owns it; answers ID_OK or
    // ID_CANCEL (-1 when the dialog could not be shown).
    int DoEdit(GradData* gradient, BaseButton* swatch);
    // The hook a gradient swatch runs on a click.
    static void EditHook(ColorBtn2& btn, GradData& gradient);

    // Ties the selected stop of the active bar to the stop swatch or slider (toEditor: from
    // the stop; else into it), marks the presets list "Custom" when asked, sets what is
    // enabled, repaints and tells the swatch.
    void SyncStop(int toEditor, int markCustom);
    void ResetSelection();
    // The presets from the file into the list (which always ends with "Custom"); a file
    // that cannot be read is reported and leaves the presets as they were. Answers 1 or 0.
    int LoadPresets();
    // Writes the presets to the user's file, reporting a failure. Answers 1.
    int SavePresets();
    // Adds every colour stop's hue the step from the applied shift to d percent.
    void ShiftHue(int d);

    ComboBox* PresetList() const;
    std::vector<GradStop>& ActiveStops() const { return active ? gd->opacs : gd->colors; }

    GradSlider ops, cls;
    GradView view;
    Slider2 hue;
    ColorBtn2 cbtn;
    Slider2 opac;
    std::shared_ptr<const UiFont> font;
    GradData* gd = nullptr;
    GradData copy;
    WndHandle swatch = 0;
    Wnd* holder = nullptr;  // the top-level window of the swatch, which the dialog sits over
    int active = 0;         // 0 the colour bar, 1 the opacity bar
    int shift = 0;          // the hue shift applied, in percent
    GradPresetList presets;
    int setting = 0;        // the editor itself is choosing list entries: no selection notices
    std::vector<WndHandle> stilled;  // the windows the editor keeps from input while it runs

    LResult WndProc(unsigned msg, WParam w, LParam l) override;
    bool PreTranslateMsg(Msg& m) override;

protected:
    bool OnInitDialog() override;
    void OnCancel() override;
    bool OnCommand(int id, unsigned code, WndHandle control) override;

private:
    void PlaceControls();
    void OnDeleteStop();
    void OnStyleChange();
    void OnSavePreset();
    void OnPresetChange();
    bool DeleteSelectedPreset();
    void Notify();
    void ClosePickers();
    void EnableItem(int id, bool on);
    // The run is modal for the whole program: every other top-level window takes no input
    // until it ends, so nothing can close the window that holds the gradient being edited.
    void StillOthers();
    void WakeOthers();
    void Finish(int result);
    // Selects an entry of one of the dialog's lists without acting on the change notice the
    // list sends.
    void Choose(ComboBox* list, int index);
};
