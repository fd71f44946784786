#include "controls/PreviewLine.h"

#include "controls/UiText.h"
#include "imaging/FtLib.h"
#include "imaging/SImage.h"
#include "imaging/Veri.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <memory>

namespace {

constexpr size_t kMaxChars = 256;  // a test text longer than a line can show is cut

std::unique_ptr<UiText> TextOf(const std::u32string& chars, uint32_t rgb)
{
    auto t = std::make_unique<UiText>(0, "", 0);
    t->SetFont(FtLib::kTmpFontName);
    t->SetChars(chars);
    t->SetColor(1.0f, rgb);
    return t;
}

// Where a laid-out run's ink lies from the start of its pen at the top of the font's box, and
// how far the pen goes: the text anchored at its pen's end and its box's bottom instead moves
// by exactly the pen's length and the box's height.
struct RunBox {
    Rect ink;
    int pen = 0;
};

RunBox Measure(UiText& t)
{
    int sz[2];
    t.align = PQT_LEFT | PQT_TOP;
    t.GetExtent(sz);
    const Rect start = t.GetRect(1);
    t.align = PQT_RIGHT | PQT_BOTTOM;
    t.GetExtent(sz);
    const Rect end = t.GetRect(1);
    t.align = PQT_LEFT | PQT_TOP;
    t.GetExtent(sz);
    return {t.empty ? Rect() : start, start.left - end.left};
}

// The ink of all runs set one after the other from x = 0; the pens' starts into x.
Rect LineInk(std::vector<std::unique_ptr<UiText>>& texts, std::vector<int>& x)
{
    Rect all;
    int pen = 0;
    x.clear();
    for (auto& t : texts) {
        const RunBox b = Measure(*t);
        x.push_back(pen);
        if (!b.ink.IsRectEmpty()) {
            const Rect ink(b.ink.left + pen, b.ink.top, b.ink.right + pen, b.ink.bottom);
            all = all.IsRectEmpty() ? ink : Rect(std::min(all.left, ink.left), std::min(all.top, ink.top),
                                                std::max(all.right, ink.right), std::max(all.bottom, ink.bottom));
        }
        pen += b.pen;
    }
    return all;
}

}  // namespace

std::vector<PreviewLine::Run> PreviewLine::Split(const std::u32string& chars, int codePage)
{
    std::vector<Run> runs;
    UiText probe(0, "", 0);
    probe.SetFont(FtLib::kTmpFontName);
    for (char32_t c : chars.substr(0, kMaxChars)) {
        const bool held = PageHolds(std::u32string(1, c), codePage);
        if (probe.SetChars(std::u32string(1, c)).empty()) {
            runs.push_back({U"?", false});
            continue;
        }
        // A blank goes with the run before it: alone it would have no ink to place it by.
        if (!runs.empty() && (runs.back().held == held || c == U' ')) {
            const std::u32string longer = runs.back().chars + c;
            if (probe.SetChars(longer) == longer) {
                runs.back().chars = longer;
                continue;
            }
        }
        runs.push_back({std::u32string(1, c), held});
    }
    return runs;
}

void PreviewLine::Draw(SImage& si, const std::u32string& chars, const Rect& r, uint32_t rgb, uint32_t markRgb)
{
    const Size box(r.Width() - 20, r.Height() - 10);
    if (box.cx <= 0 || box.cy <= 0) return;
    int codePage = -1;
    FtLib::FindFace(FtLib::kTmpFontName, nullptr, &codePage);
    const std::vector<Run> runs = Split(chars, codePage);
    if (runs.size() == 1 && runs[0].held) {
        // What one scene text holds is drawn as a scene text draws it.
        std::unique_ptr<UiText> t = TextOf(runs[0].chars, rgb);
        t->FitTo(box);
        VERI_EC(t->Render(si, r, PQT_CENTER));
        return;
    }
    std::vector<std::unique_ptr<UiText>> texts;
    for (const Run& run : runs) texts.push_back(TextOf(run.chars, run.held ? rgb : markRgb));
    std::vector<int> x;
    const Rect natural = LineInk(texts, x);
    if (natural.IsRectEmpty()) return;
    const float k = std::min(float(box.cx) / float(natural.Width()), float(box.cy) / float(natural.Height()));
    for (auto& t : texts) t->matrix = Mat4::Scale(k) * t->matrix;
    const Rect ink = LineInk(texts, x);
    const Point centre = r.CenterPoint();
    const Point origin(centre.x - (ink.left + ink.right) / 2, centre.y - (ink.top + ink.bottom) / 2);
    for (size_t i = 0; i < texts.size(); ++i)
        VERI_EC_T("Render(img,pt)", texts[i]->PqText::Render(si, Point(origin.x + x[i], origin.y)));
}
