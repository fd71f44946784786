/*
 * Hands the export's JPEG question to the Jpeg Parameters dialog.
 */
#include "app/dialogs/JpegExportUi.h"

#include "app/dialogs/JpegParams.h"

int JpegExportUi::AskJpegParams(Wnd* owner) { return JpegParams::Ask(owner); }
