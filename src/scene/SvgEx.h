// Builds one SVG 1.1 document from the vector export of a scene: outlines arrive as path
// commands, effects add gradients, fills, rectangles and embedded pictures, and clip groups
// wrap what a shape clips. Clip paths and gradients are kept once each, de-duplicated by
// their text, and numbered in order of first use in the definitions at the top of the file.
#pragma once

#include "imaging/PathSink.h"
#include "imaging/Vec3.h"
#include "platform/Rect.h"
#include "platform/Result.h"

#include <initializer_list>
#include <string>
#include <vector>

class SImage;

class SvgEx : public PathSink {
public:
    SvgEx(int w, int h);
    ~SvgEx() override = default;

    // Path commands in device pixels; every contour is closed. The current point tracks what
    // was actually written, so relative segments never drift through rounding.
    int bpath() override;
    int moveto(float x, float y) override;
    int lineto(float x, float y) override;
    int conicto(float qx, float qy, float x, float y) override;
    int cubicto(float c1x, float c1y, float c2x, float c2y, float x, float y) override;
    int epath() override;

    // Gradients: open one, add its stops (colours red, green, blue 0..1), then fill with it.
    void lingrad(float x1, float y1, float x2, float y2);
    void radgrad(float cx, float cy, float r);
    void stop(float offset, const Vec3& rgb, float opacity);
    int addgrad();

    // Elements: a rectangle when r is given, else the path built since the last element.
    void gfill(const Rect* r);
    void fill(const Rect* r, const Vec3& rgb, float opacity);
    void rect(float x0, float y0, float x1, float y1, const Vec3& rgb, float opacity);
    // Embeds si as PNG at whole pixels; si is left in straight alpha and must not be drawn
    // with afterwards. An empty image adds nothing. Returns 0.
    int image(SImage& si, int x, int y);

    // A clip group using the path built just before; eclip closes it.
    int bclip();
    int eclip();
    // A group composed as one layer of that opacity; egroup closes it.
    int bgroup(float opacity);
    int egroup();
    // A group blurred by a Gaussian of that deviation, drawn within area; egroup closes it.
    int bblur(float deviation, const Rect& area);
    // The path built since the last element, kept in the document but not painted: the
    // outline of what a picture shows, for editing in a vector program.
    int hidden();

    int width() const { return w; }
    int height() const { return h; }

    // Writes the document; failed with the reason when the file could not be written.
    Outcome save(const std::string& path) const;
    // The whole document text with LF line ends (the file has CR LF).
    std::string text() const;

    // Two decimals at most, trailing zeros and point dropped, independent of the locale.
    static std::string num(float v);
    // "r,g,b" of a 0..1 triple, each 0..255.
    static std::string rgb(const Vec3& c);
    static std::string fillattr(const Vec3& c, float opacity);
    // Appends one command of 'M', 'l', 'q' or 'c' with its values to the path.
    void pathcmd(char letter, std::initializer_list<float> values);

    const std::string& pathText() const { return path; }

private:
    // Shared by the gradient and plain fills: opening of the element, nothing when the path
    // is empty and no rectangle is given.
    bool elementStart(const Rect* r);

    int w, h;
    // The current point as written, in exact hundredths of a pixel: relative segments are
    // computed from it, so the reader's sum of the written deltas never drifts.
    long long curx = 0, cury = 0;
    std::string path;
    std::string gradtext;
    std::string gradend;
    std::string body;
    std::vector<std::string> cliplist;
    std::vector<std::string> gradlist;
    std::vector<std::string> filterlist;
};
