// Shows the fatal-error report of traced calls in its dialog window, falling back to standard
// error when no display can be reached. Installed at start-up once a display is known.
#pragma once

void UseVeriDialog();
