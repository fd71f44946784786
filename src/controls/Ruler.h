// The canvas rulers: ticks every fifth of a labelled step in document units for the current
// zoom and scroll position, numbers at the long ticks, and a marker line at the mouse. The
// horizontal ruler's x is the canvas x; the vertical ruler starts its own width (20 pixels)
// above the canvas, in the corner below the horizontal one, so canvas y = ruler y - width.
// Its tick spacing is also the canvas grid's.
#pragma once

#include "controls/BaseButton.h"

#include <string>
#include <vector>

class Ruler : public BaseButton {
public:
    // zoom: device pixels per document unit; origin: the canvas pixel of document 0 along
    // the ruler. Nothing happens for unchanged values or a zoom that is not a positive number.
    void SetScale(float zoom, float origin);
    // The marker in canvas pixels, -1 for none.
    void SetMarker(int position);

    void Draw(PaintDc& dc, const Rect& client) override;
    int OnMouseLeave() override;
    int OnMouseMove(unsigned flags, int x, int y) override;

    // The labelled step for a zoom: 1, 2 or 5 times a power of ten, the nearest to what
    // 60 pixels show.
    static float LabelStep(float zoom);
    // "%.2f" of v without trailing zeros and point; "0" when nothing is left.
    static std::string Label(float v);

    int Vertical() const { return param1; }

    struct Tick {
        float p;            // position along the ruler, in ruler pixels
        int major;          // a long tick with a label
        std::string label;  // the label of a long tick
    };
    // The ticks of a ruler of client size w by h for the current scale, in drawing order.
    std::vector<Tick> Ticks(int w, int h) const;

    float pixstep = 0;    // pixels between two ticks
    float firstidx = 0;   // index of the first visible tick
    float firstoff = 0;   // pixel position of the first tick, in [0, pixstep)
    float labelstep = 1;  // document units between two labelled ticks
    float zoom = 0, origin = 0;
    int width = 0, height = 0;
    int marker = -1;
    SImage si;

private:
    void DrawTicks();
};
