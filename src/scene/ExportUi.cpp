/*
 * The default interface answers OK and does nothing; SetExportUi(nullptr) falls back to it, so
 * GetExportUi always has one.
 */
#include "scene/ExportUi.h"

namespace {

ExportUi g_default;
ExportUi* g_ui = &g_default;

}  // namespace

int ExportUi::AskJpegParams(Wnd*) { return 1; }
void ExportUi::BeginWait(Wnd*) {}
void ExportUi::EndWait() {}
int ExportUi::OpenProgress(Wnd*, const std::string&) { return 1; }
int ExportUi::SetProgress(int) { return 1; }
void ExportUi::CloseProgress() {}

void SetExportUi(ExportUi* ui) { g_ui = ui ? ui : &g_default; }

ExportUi& GetExportUi() { return *g_ui; }
