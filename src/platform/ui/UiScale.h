// The interface scale: every size the interface lays out in pixels is multiplied by the
// screen's dpi over 96, so the dialogs keep their proportions on dense screens.
#pragma once

// The logical dpi of the screen the window system shows on; 96 without one.
int ScreenDpi();
// ScreenDpi() / 96.
double UiScale();
// A size of n pixels at 96 dpi, scaled and truncated (never below 1 for a positive n).
int UiScaled(int n);
