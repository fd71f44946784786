// The interface scale: every size the interface lays out in pixels is multiplied by the
// screen's dpi over 100 (never below 1), so the dialogs keep their proportions on dense
// screens. The owner-drawn controls and the application use the same rule, so a dialog and
// the controls in it always grow together.
#pragma once

// The logical dpi of the screen the window system shows on; 96 without one.
int ScreenDpi();
// dpi / 100 above 100 dpi, else 1.
double UiScaleForDpi(int dpi);
// UiScaleForDpi(ScreenDpi()).
double UiScale();
// A size of n pixels at the base scale, scaled and truncated (never below 1 for a positive n).
int UiScaled(int n);
