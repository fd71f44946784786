/*
 * Hands the JPEG settings question to JpegParams::Ask and returns its answer unchanged.
 */
#include "app/JpegExportUi.h"

#include "app/JpegParams.h"

int JpegExportUi::AskJpegParams(Wnd* owner) { return JpegParams::Ask(owner); }
