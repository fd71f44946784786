// The picture that, composed over one image, gives another: what the vector export embeds for
// a layer whose composition SVG lacks (an addition, say), computed from the raster images
// before and after the layer was drawn.
#pragma once

class SImage;

// Turns after (premultiplied, the same size as below) into the picture X with X over below =
// after. Where after has less coverage than below (a knockout), no picture drawn over can
// give it; X is clear there, and below shows unchanged.
void OverDifference(const SImage& below, SImage& after);
