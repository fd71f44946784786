/*
 * Defaults for documents without effects: whole-row pieces and no margin.
 */
#include "scene/ExportSource.h"

#include "scene/ExportSlices.h"

int ExportSource::StripRows(int w, float) { return ExportSlices::FullRows(w); }

int ExportSource::Reach(float) { return 0; }
