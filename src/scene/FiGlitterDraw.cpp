// The gloss's drawing side is not built yet: it places, draws and exports nothing.
#include "scene/FiGlitter.h"

void FiGlitter::Measure(float, float, const Mat4&) {}

void FiGlitter::Render(float, SImage&, Point) {}

int FiGlitter::Export(SvgEx*, float) { return 0; }

int FiGlitter::Export(SvgEx*, const PqOutline*, float) { return 0; }
