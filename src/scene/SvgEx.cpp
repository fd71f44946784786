/*
 * Accumulates an SVG document in strings. Path commands build `path`, and each element that is
 * written consumes and clears it into `body`. Gradients, clip paths and blur filters go into
 * lists, de-duplicated by their text and referred to by their index. Coordinates are rounded to
 * hundredths, and relative segments are measured from the rounded current point. text() assembles
 * the header, a defs section that numbers each list entry by its position, and the body; save()
 * writes that text with CR LF line ends.
 */
#include "scene/SvgEx.h"

#include "imaging/PictureFile.h"
#include "imaging/SImage.h"
#include "imaging/Veri.h"
#include "platform/FileError.h"
#include "platform/FileIO.h"
#include "platform/Str.h"

#include <cmath>
#include <cstdio>

namespace {

// Each gradient is stored under this fixed id, so two identical gradients compare equal in
// gradlist before their number is known; text() replaces it with "grdN".
constexpr const char* kGradPlaceholder = "id=0";

// A coordinate in whole hundredths, the resolution of the written numbers. Values beyond any
// real canvas are clamped so that the integer arithmetic stays defined.
long long Hundredths(float v)
{
    // NaN and infinities become 0. Clamping to ±1e15 keeps the later conversion and subtractions
    // within long long; for example 1.234 gives 123.
    if (!std::isfinite(v)) return 0;
    double d = std::round(static_cast<double>(v) * 100.0);
    return static_cast<long long>(std::fmax(-1e15, std::fmin(1e15, d)));
}

float FromHundredths(long long k) { return static_cast<float>(static_cast<double>(k) / 100.0); }

// The text is cut at 159 characters by snprintf. fmt must consume exactly four ints.
std::string Format(const char* fmt, int a, int b, int c, int d)
{
    char buf[160];
    std::snprintf(buf, sizeof buf, fmt, a, b, c, d);
    return buf;
}

// A linear search that returns the first equal entry; a new text is appended and gets the next
// index, so indices follow the order of first use.
int IndexOrAppend(std::vector<std::string>& list, const std::string& text)
{
    for (size_t i = 0; i < list.size(); i++)
        if (list[i] == text) return static_cast<int>(i);
    list.push_back(text);
    return static_cast<int>(list.size() - 1);
}

void ReplaceAll(std::string& s, const std::string& from, const std::string& to)
{
    // The search resumes after the inserted text, so a replacement that contains `from` is not
    // scanned again.
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

}  // namespace

SvgEx::SvgEx(int w_, int h_) : w(w_), h(h_) {}

std::string SvgEx::num(float v)
{
    if (!std::isfinite(v)) return "0";
    // Two decimals, then trailing zeros and a bare point are stripped: 2.50 becomes "2.5" and 3.00
    // becomes "3".
    std::string s = FormatFloat(v, 2);
    while (!s.empty() && s.back() == '0') s.pop_back();
    while (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

std::string SvgEx::rgb(const Vec3& c)
{
    int v[3];
    const float comp[3] = {c.x, c.y, c.z};
    for (int i = 0; i < 3; i++) {
        double d = static_cast<double>(comp[i]) * 255.0;
        // The value is clamped to [-1, 256] before lround so that huge values round without
        // overflow, and non-finite values become 0. For example, 0.5 gives 127.5, which rounds to
        // 128.
        long r = std::isfinite(d) ? std::lround(std::fmax(-1.0, std::fmin(256.0, d))) : 0;
        v[i] = static_cast<int>(r < 0 ? 0 : r > 255 ? 255 : r);
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d,%d,%d", v[0], v[1], v[2]);
    return buf;
}

std::string SvgEx::fillattr(const Vec3& c, float opacity)
{
    std::string s = " fill=\"rgb(" + rgb(c) + ")\"";
    // The opacity attribute is left out only at exactly 1.
    if (opacity != 1.0f) s += " opacity=\"" + num(opacity) + "\"";
    return s;
}

void SvgEx::pathcmd(char letter, std::initializer_list<float> values)
{
    // A new contour closes the previous one, so every contour before the last ends in 'Z'.
    if (letter == 'M' && !path.empty()) path += 'Z';
    path += letter;
    bool first = true;
    for (float v : values) {
        // No space goes before a negative value, because its minus sign already separates the
        // numbers: 'l' with 3 and -2 gives "l3-2".
        if (!first && !(v < 0)) path += ' ';
        path += num(v);
        first = false;
    }
}

// Does nothing: the path starts with the first moveto.
int SvgEx::bpath() { return 0; }

int SvgEx::moveto(float x, float y)
{
    // The absolute position is rounded once, and that rounded value becomes the origin for the
    // following relative segments.
    curx = Hundredths(x);
    cury = Hundredths(y);
    pathcmd('M', {FromHundredths(curx), FromHundredths(cury)});
    return 0;
}

int SvgEx::lineto(float x, float y)
{
    // The delta is computed between rounded values. With the current point at 100 and x = 1.237
    // (124), dx is 24 and "0.24" is written; curx then becomes exactly 124.
    long long dx = Hundredths(x) - curx, dy = Hundredths(y) - cury;
    pathcmd('l', {FromHundredths(dx), FromHundredths(dy)});
    curx += dx;
    cury += dy;
    return 0;
}

int SvgEx::conicto(float qx, float qy, float x, float y)
{
    long long dx = Hundredths(x) - curx, dy = Hundredths(y) - cury;
    // The control point is relative to the segment's start point, as SVG's 'q' requires, and it is
    // not added to the current point.
    pathcmd('q', {FromHundredths(Hundredths(qx) - curx), FromHundredths(Hundredths(qy) - cury),
                  FromHundredths(dx), FromHundredths(dy)});
    curx += dx;
    cury += dy;
    return 0;
}

int SvgEx::cubicto(float c1x, float c1y, float c2x, float c2y, float x, float y)
{
    long long dx = Hundredths(x) - curx, dy = Hundredths(y) - cury;
    // Both control points are relative to the segment's start point, and only the end point moves
    // the current point.
    pathcmd('c', {FromHundredths(Hundredths(c1x) - curx), FromHundredths(Hundredths(c1y) - cury),
                  FromHundredths(Hundredths(c2x) - curx), FromHundredths(Hundredths(c2y) - cury),
                  FromHundredths(dx), FromHundredths(dy)});
    curx += dx;
    cury += dy;
    return 0;
}

int SvgEx::epath()
{
    // An outline without contours leaves the path empty rather than a lone "Z".
    if (!path.empty()) path += 'Z';
    return 0;
}

void SvgEx::lingrad(float x1, float y1, float x2, float y2)
{
    // Any unfinished gradient text is replaced. The stops follow, and gradend is appended by
    // addgrad.
    gradtext = std::string("<linearGradient ") + kGradPlaceholder + " gradientUnits=\"userSpaceOnUse\" x1=\"" +
               num(x1) + "\" y1=\"" + num(y1) + "\" x2=\"" + num(x2) + "\" y2=\"" + num(y2) + "\">";
    gradend = "</linearGradient>\n";
}

void SvgEx::radgrad(float cx, float cy, float r)
{
    gradtext = std::string("<radialGradient ") + kGradPlaceholder + " gradientUnits=\"userSpaceOnUse\" cx=\"" +
               num(cx) + "\" cy=\"" + num(cy) + "\" r=\"" + num(r) + "\">";
    gradend = "</radialGradient>\n";
}

// Appends to the gradient opened last; it must follow lingrad or radgrad.
void SvgEx::stop(float offset, const Vec3& c, float opacity)
{
    gradtext += "<stop offset=\"" + num(offset) + "\" stop-color=\"rgb(" + rgb(c) + ")\"";
    if (opacity != 1.0f) gradtext += " stop-opacity=\"" + num(opacity) + "\"";
    gradtext += "/>";
}

int SvgEx::addgrad()
{
    // An identical earlier gradient is reused. gradtext is cleared but gradend is kept until the
    // next lingrad or radgrad.
    int index = IndexOrAppend(gradlist, gradtext + gradend);
    gradtext.clear();
    return index;
}

bool SvgEx::elementStart(const Rect* r)
{
    if (r) {
        // The rectangle's integer fields are written, and the path is left untouched for a later
        // element.
        body += "<rect x=\"" + num(static_cast<float>(r->left)) + "\" y=\"" + num(static_cast<float>(r->top)) +
                "\" width=\"" + num(static_cast<float>(r->Width())) + "\" height=\"" +
                num(static_cast<float>(r->Height())) + "\"";
        return true;
    }
    if (path.empty()) return false;
    // The path is handed to this element and cleared, so the next element starts a fresh one.
    body += "<path d=\"" + path + "\"";
    path.clear();
    return true;
}

void SvgEx::gfill(const Rect* r)
{
    if (!elementStart(r)) {
        // Clearing here keeps an unused gradient out of gradlist.
        gradtext.clear();  // nothing to paint: the gradient is not kept either
        return;
    }
    char buf[48];
    // addgrad runs only after an element has opened, so the grdN reference always matches the
    // stored gradient's index.
    std::snprintf(buf, sizeof buf, " fill=\"url(#grd%d)\"", addgrad());
    body += buf;
    body += "/>\n";
}

void SvgEx::fill(const Rect* r, const Vec3& c, float opacity)
{
    if (!elementStart(r)) return;
    body += fillattr(c, opacity) + "/>\n";
}

void SvgEx::rect(float x0, float y0, float x1, float y1, const Vec3& c, float opacity)
{
    // A rectangle given by its corners; a reversed pair gives a negative width or height, written
    // as is.
    body += "<rect x=\"" + num(x0) + "\" y=\"" + num(y0) + "\" width=\"" + num(x1 - x0) + "\" height=\"" +
            num(y1 - y0) + "\"" + fillattr(c, opacity) + "/>\n";
}

int SvgEx::image(SImage& si, int x, int y)
{
    if (!si.IsValid()) return 0;
    std::string dat;
    // A failed encoding is traced by VERI_T, and the image then adds nothing.
    if (!VERI_T("si.Enc64Png(dat)", PictureFile::Enc64Png(si, dat))) return 0;
    body += Format("<image x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" xlink:href=\"data:image/png;base64,", x, y,
                   si.w, si.h);
    body += dat;
    body += "\"/>\n";
    return 0;
}

int SvgEx::bclip()
{
    // The clip is made from whatever path text is present and is shared with identical clips.
    // Clearing the path prevents it from being painted as an element as well.
    int index = IndexOrAppend(cliplist, "<path d=\"" + path + "\"/>");
    path.clear();
    char buf[48];
    std::snprintf(buf, sizeof buf, "<g clip-path=\"url(#clp%d)\">", index);
    body += buf;
    return 0;
}

int SvgEx::eclip()
{
    // Every group kind opens a plain <g>, so this one closing tag serves clips, opacity groups and
    // blurs.
    body += "</g>\n";
    return 0;
}

int SvgEx::bgroup(float opacity)
{
    // The opacity is written even when it is 1.
    body += "<g opacity=\"" + num(opacity) + "\">";
    return 0;
}

int SvgEx::egroup() { return eclip(); }

int SvgEx::bblur(float deviation, const Rect& area)
{
    // Only the part after the filter's id is stored, so identical blurs share one entry; text()
    // adds the opening with "blrN".
    const std::string f = "filterUnits=\"userSpaceOnUse\" x=\"" + num(static_cast<float>(area.left)) + "\" y=\"" +
                          num(static_cast<float>(area.top)) + "\" width=\"" +
                          num(static_cast<float>(area.Width())) + "\" height=\"" +
                          num(static_cast<float>(area.Height())) + "\"><feGaussianBlur stdDeviation=\"" +
                          num(deviation) + "\"/>";
    char buf[48];
    std::snprintf(buf, sizeof buf, "<g filter=\"url(#blr%d)\">", IndexOrAppend(filterlist, f));
    body += buf;
    return 0;
}

int SvgEx::hidden()
{
    // An empty path writes nothing.
    if (path.empty()) return 0;
    body += "<path d=\"" + path + "\" fill=\"none\"/>\n";
    path.clear();
    return 0;
}

std::string SvgEx::text() const
{
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    s += "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" ";
    s += Format("width=\"%dpx\" height=\"%dpx\" viewBox=\"0 0 %d %d\"", w, h, w, h);
    s += " version=\"1.1\">\n";
    // The defs section is written only when at least one list has entries. Its ids clpN, grdN and
    // blrN are the list indices used in body.
    if (!cliplist.empty() || !gradlist.empty() || !filterlist.empty()) {
        s += "<defs>";
        char buf[48];
        for (size_t i = 0; i < cliplist.size(); i++) {
            std::snprintf(buf, sizeof buf, "<clipPath id=\"clp%d\">", static_cast<int>(i));
            s += buf + cliplist[i] + "</clipPath>\n";
        }
        for (size_t j = 0; j < gradlist.size(); j++) {
            std::string g = gradlist[j];
            std::snprintf(buf, sizeof buf, "id=\"grd%d\"", static_cast<int>(j));
            ReplaceAll(g, kGradPlaceholder, buf);
            s += g;
        }
        for (size_t k = 0; k < filterlist.size(); k++) {
            std::snprintf(buf, sizeof buf, "<filter id=\"blr%d\" ", static_cast<int>(k));
            s += buf + filterlist[k] + "</filter>\n";
        }
        s += "</defs>\n";
    }
    s += body;
    s += "</svg>";
    return s;
}

Outcome SvgEx::save(const std::string& file) const
{
    std::string t = text();
    std::string out;
    // The reserve leaves room for one CR per 16 characters; more line ends only grow the string.
    out.reserve(t.size() + t.size() / 16);
    for (char c : t) {
        if (c == '\n') out += '\r';
        out += c;
    }
    try {
        // Any FileError from the write becomes a failed Outcome that names the file and gives the
        // reason.
        WriteFileAtomic(file, out.data(), out.size());
    } catch (const FileError& e) {
        return Outcome::Failed("File could not be saved: " + file, e.reason());
    }
    return Outcome::Done();
}
