/*
 * Turns a line-based text source into gradient presets, saves them through GradPresets, lists a
 * saved file, and renders each preset as a captioned bar on a contact sheet. ReadGradSource parses
 * into a local list and moves it into the caller's list only on success. ParseStops, with its
 * Number and Colour helpers, reads each stop line.
 */
#include "GradTool.h"

#include "ContactSheet.h"
#include "TemplateSource.h"
#include "ToolText.h"

#include "imaging/GradFill.h"
#include "imaging/SImage.h"
#include "platform/FileIO.h"

#include <cstdlib>
#include <locale>
#include <ostream>
#include <sstream>

namespace {

using Args = std::vector<std::string>;

const char kUsage[] =
    "usage: quillane-data gradients build OUT SOURCE\n"
    "       quillane-data gradients list FILE\n"
    "       quillane-data gradients render FILE OUT.png [FONTS]\n";

bool Number(std::istream& in, float& v)
{
    in >> v;
    // Fails on a non-number or on a value outside 0..1.
    return !in.fail() && v >= 0 && v <= 1;
}

bool Colour(std::istream& in, uint32_t& rgb)
{
    std::string hex;
    in >> hex;
    // The colour must be exactly '#' and six characters, and strtoul must consume all six.
    // "#FF8000" gives 0xFF8000, while "#FF80ZZ" fails.
    if (hex.size() != 7 || hex[0] != '#') return false;
    char* end = nullptr;
    rgb = uint32_t(std::strtoul(hex.c_str() + 1, &end, 16));
    return end && *end == 0;
}

// The stops of one "color" or "alpha" line.
bool ParseStops(const std::string& value, bool colour, std::vector<GradStop>& stops)
{
    std::istringstream all(value);
    std::string one;
    // Segments between '/' are stops, so "0 #000000/1 #FFFFFF" gives two. An empty segment fails
    // its Number read.
    while (std::getline(all, one, '/')) {
        std::istringstream in(one);
        // The classic locale keeps '.' as the decimal point whatever the global locale is.
        in.imbue(std::locale::classic());
        GradStop s;
        if (!Number(in, s.pos)) return false;
        if (colour) {
            uint32_t rgb = 0;
            if (!Colour(in, rgb)) return false;
            s.color = HslFromRgb(rgb);
        } else if (!Number(in, s.opacity)) {
            return false;
        }
        std::string rest;
        // Anything left over after a stop is an error.
        if (in >> rest) return false;
        stops.push_back(s);
    }
    // Fewer than two stops is an error for both colour and alpha lines.
    return stops.size() >= 2;
}

void Opaque(GradData& gd)
{
    // Sets full opacity at both ends, which holds until an alpha line replaces it.
    gd.opacs = {GradStop{0, 1, {}, 0}, GradStop{1, 1, {}, 0}};
}

std::string Check(const GradPreset* p)
{
    if (!p) return {};
    // Only colour stops need checking here, because opacity stops come from Opaque or from
    // ParseStops, which already demands two.
    if (p->gd.colors.size() < 2) return "preset '" + p->name + "' needs two colour stops";
    return {};
}

int List(const std::string& path, std::ostream& out, std::ostream& err)
{
    GradPresetList list;
    if (!GradPresets::Load(path, list)) {
        err << path << ": not a valid gradient presets file\n";
        return 1;
    }
    for (size_t i = 0; i < list.size(); ++i)
        out << i << " " << list[i]->name << ": " << list[i]->gd.colors.size() << " colour and "
            << list[i]->gd.opacs.size() << " opacity stops\n";
    return 0;
}

// Every preset as a bar over the checkerboard, as the editor's strip shows it, in file order.
int Render(const std::string& path, const std::string& png, std::ostream& err)
{
    GradPresetList list;
    if (!GradPresets::Load(path, list)) {
        err << path << ": not a valid gradient presets file\n";
        return 1;
    }
    constexpr int kW = 300, kH = 32;
    ContactSheet sheet(3, kW + 16, kH + 12);
    for (const auto& p : list) {
        SImage si;
        si.Create(kW, kH, 0xFFFFFFFFu);
        const Rect r(0, 0, kW, kH);
        // The checkerboard shows through the transparent parts of the gradient.
        si.Checkerboard(r, 5);
        GradData gd = p->gd;
        gd.rct = r;
        // A horizontal axis through the middle runs the gradient from the bar's left edge to its
        // right edge.
        gd.p1 = Point(0, kH / 2);
        gd.p2 = Point(kW, kH / 2);
        FillGradient(si, gd);
        si.ShadeFrame(r, 15, 2, 100);
        sheet.Add(si, p->name);
    }
    return sheet.Write(png) ? 0 : 1;
}

int Build(const std::string& outPath, const std::string& source, std::ostream& out, std::ostream& err)
{
    GradPresetList list;
    const std::string problem = ReadGradSource(ReadText(source), list);
    if (!problem.empty()) {
        err << source << ": " << problem << "\n";
        return 1;
    }
    if (!GradPresets::Save(outPath, list)) {
        err << outPath << ": cannot be written\n";
        return 1;
    }
    out << list.size() << " gradient presets\n";
    return 0;
}

} // namespace

std::string ReadGradSource(const std::string& text, GradPresetList& list)
{
    GradPresetList got;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    GradPreset* cur = nullptr;
    while (std::getline(in, line)) {
        ++n;
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        const size_t sp = line.find(' ');
        const std::string word = line.substr(0, sp), rest = sp == std::string::npos ? "" : Trim(line.substr(sp));
        const std::string where = "line " + std::to_string(n) + ": ";
        if (word == "preset") {
            // The previous preset is checked when the next one starts, and the last one is checked
            // after the loop; that last error carries no line number.
            if (std::string e = Check(cur); !e.empty()) return where + e;
            if (rest.empty()) return where + "a preset needs a name";
            got.push_back(std::make_unique<GradPreset>());
            cur = got.back().get();
            cur->name = rest;
            Opaque(cur->gd);
        } else if ((word == "color" || word == "alpha") && cur) {
            std::vector<GradStop>& stops = word == "color" ? cur->gd.colors : cur->gd.opacs;
            stops.clear();
            if (!ParseStops(rest, word == "color", stops)) return where + "bad " + word + " stops";
        } else {
            return where + "expected preset, color or alpha";
        }
    }
    if (std::string e = Check(cur); !e.empty()) return e;
    // On any error, list is left as it was.
    list = std::move(got);
    return {};
}

int RunGradTool(const Args& a, std::ostream& out, std::ostream& err)
{
    if (a.size() == 4 && a[1] == "build") return Build(a[2], a[3], out, err);
    if (a.size() == 3 && a[1] == "list") return List(a[2], out, err);
    if ((a.size() == 4 || a.size() == 5) && a[1] == "render") {
        // Loading the fonts first lets the sheet's captions find their face.
        if (a.size() == 5) LoadTemplateFonts(a[4]);
        return Render(a[2], a[3], err);
    }
    err << kUsage;
    return 2;
}
