// The reflection's drawing side is not built yet: it places, draws and exports nothing, and
// leaves the target window as it is.
#include "scene/FiReflect.h"

void FiReflect::Measure(const Rect&) {}

void FiReflect::ExtendWindow(Rect&) {}

void FiReflect::Render(float, const SImage&, Point) {}

int FiReflect::Overlay(SImage&, Point, int) { return 1; }

int FiReflect::Export(SvgEx*, SImage&, float) { return 0; }
