// Receives a path as moves, lines and curves in image pixels (y down). The SVG writer is one;
// tests record the calls. Every operation returns 0 on success.
#pragma once

class PathSink {
public:
    virtual ~PathSink() = default;
    virtual int bpath() = 0;
    virtual int moveto(float x, float y) = 0;
    virtual int lineto(float x, float y) = 0;
    virtual int conicto(float cx, float cy, float x, float y) = 0;
    virtual int cubicto(float c1x, float c1y, float c2x, float c2y, float x, float y) = 0;
    virtual int epath() = 0;
};
