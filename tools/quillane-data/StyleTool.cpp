/*
 * Implements the style library commands of the data tool: build a library from a text source, list
 * it, render a contact sheet of it, and remove an entry. ReadStyleSource appends a shape for each
 * "style" line and selects only that one, so each following setting, passed through SetValue to
 * the library's SetParam, lands on the most recent style. RunStyleTool chooses the command by
 * argument count and command word; list, render and remove load the file first, while build and
 * remove save to the path given. Status 2 means wrong usage, 1 a failure.
 */
#include "StyleTool.h"

#include "ContactSheet.h"
#include "TemplateSource.h"
#include "ToolText.h"

#include "imaging/FtLib.h"
#include "imaging/GradData.h"
#include "platform/Str.h"
#include "scene/PqShape.h"
#include "scene/PqStyleLib.h"

#include <memory>
#include <ostream>
#include <sstream>

namespace {

using Args = std::vector<std::string>;

const char kUsage[] =
    "usage: quillane-data styles build OUT SOURCE\n"
    "       quillane-data styles list FILE\n"
    "       quillane-data styles render FILE OUT.png [FONTS]\n"
    "       quillane-data styles remove FILE N\n";

// Numbers of a value, read without regard to the locale.
bool Numbers(const std::string& s, std::vector<float>& v)
{
    std::istringstream in(s);
    // The classic locale keeps '.' as the decimal point, so "0.5" reads the same on every system.
    in.imbue(std::locale::classic());
    float f;
    while (in >> f) v.push_back(f);
    // True only when the whole text was read: "1 2 x" stops at the x before the end and fails. An
    // empty value passes with no numbers, which SetValue then rejects.
    return in.eof();
}

bool ParseGradient(const std::string& value, GradData& gd)
{
    gd.Clear();
    std::istringstream stops(value);
    std::string stop;
    while (std::getline(stops, stop, '/')) {
        std::vector<float> v;
        // Each stop is POS H S L OPACITY, and AddStop takes the position and opacity before the
        // colour.
        if (!Numbers(stop, v) || v.size() != 5) return false;
        gd.AddStop(v[0], v[4], Vec3(v[1], v[2], v[3]));
    }
    // A single stop, such as a value ending in '/', is refused.
    return gd.colors.size() >= 2;
}

// Sets one property path on the selected entry; false for a value of no known form.
bool SetValue(PqStyleLib& lib, const std::string& path, const std::string& value)
{
    // A '/' anywhere marks a gradient; otherwise the number count picks the form.
    if (value.find('/') != std::string::npos) {
        GradData gd;
        if (!ParseGradient(value, gd)) return false;
        // The gradient is a local, so the address passed lives only for this call.
        lib.SetParam(path.c_str(), reinterpret_cast<intptr_t>(&gd));
        return true;
    }
    std::vector<float> v;
    if (!Numbers(value, v)) return false;
    if (v.size() == 3) {
        Vec3 c(v[0], v[1], v[2]);
        lib.SetParam(path.c_str(), reinterpret_cast<intptr_t>(&c));
        return true;
    }
    if (v.size() != 1) return false;
    // One number passes as an integer, dropping any fraction: 2.7 becomes 2.
    lib.SetParam(path.c_str(), static_cast<intptr_t>(v[0]));
    return true;
}

int List(PqStyleLib& lib, std::ostream& out)
{
    StrArray names;
    lib.GetNames(names);
    for (int i = 0; i < names.GetSize(); i++) out << i << " " << names[i] << "\n";
    return 0;
}

// Every style but entry 0 on the sample tile of the styles gallery, in its own colours, with
// room around it for shadows and glows: once on a white page and once on a dark one, since a
// style has to read on both.
int Render(PqStyleLib& lib, const std::string& png)
{
    // The middle row of a four-row grid is row 1.
    constexpr int kSize = 120, kCellW = 200, kCellH = 170, kRows = 4, kCols = 6;
    constexpr uint32_t kPages[] = {0xFFFFFFFFu, 0xFF1E1E24u};
    // Eight cells to a row hold four styles, each on both pages.
    ContactSheet sheet(8, kCellW, kCellH, 0);
    for (int n = 1; n < lib.GetCount(); n++) {
        for (uint32_t page : kPages) {
            std::unique_ptr<PqObj> item(lib.MakeItem(n, (kRows - 1) / 2, 0, kRows, kCols));
            // One item that cannot be made ends the render without writing the sheet.
            if (!item) return 1;
            SImage img;
            img.Create(kCellW, kCellH, page);
            lib.DrawItem(img, Point(img.w / 2, img.h / 2), item.get(), kSize);
            sheet.Add(img, lib.objs[size_t(n)]->objname);
        }
    }
    return sheet.Write(png) ? 0 : 1;
}

} // namespace

std::string ReadStyleSource(const std::string& text, PqStyleLib& lib)
{
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        lineNo++;
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        const std::string where = "line " + std::to_string(lineNo) + ": ";
        if (line.rfind("style ", 0) == 0) {
            PqShape* s = lib.objs.push_back(std::make_unique<PqShape>());
            s->objname = Trim(line.substr(6));
            lib.SelectOnly(s);
            continue;
        }
        const size_t eq = line.find('=');
        // This runs before the '=' test, so a line ahead of any style is reported as such,
        // whatever its form.
        if (lib.objs.empty()) return where + "a setting before the first style";
        if (eq == std::string::npos) return where + "expected PATH = VALUE";
        if (!SetValue(lib, Trim(line.substr(0, eq)), Trim(line.substr(eq + 1))))
            return where + "a value of no known form";
    }
    lib.SetSelected(0);
    return {};
}

int RunStyleTool(const Args& a, std::ostream& out, std::ostream& err)
{
    if (FtLib::InitLibrary()) {
        err << "cannot start FreeType\n";
        return 1;
    }
    PqStyleLib lib;
    if (a.size() == 4 && a[1] == "build") {
        const std::string problem = ReadStyleSource(ReadText(a[3]), lib);
        if (!problem.empty()) {
            err << a[3] << ": " << problem << "\n";
            return 1;
        }
        List(lib, out);
        return ExitCode(lib.SaveTo(a[2]), err);
    }
    if (a.size() == 3 && a[1] == "list") return ExitCode(lib.LoadFrom(a[2]), err) ? 1 : List(lib, out);
    if ((a.size() == 4 || a.size() == 5) && a[1] == "render") {
        if (a.size() == 5) LoadTemplateFonts(a[4]);
        return ExitCode(lib.LoadFrom(a[2]), err) ? 1 : Render(lib, a[3]);
    }
    int n = 0;
    if (a.size() == 4 && a[1] == "remove" && ParseIndex(a[3], n)) {
        if (ExitCode(lib.LoadFrom(a[2]), err)) return 1;
        // Entry 0 is skipped by render too and can't be removed; a number ParseIndex rejects falls
        // through to the usage text.
        if (n <= 0 || n >= lib.GetCount()) {
            err << "no style " << n << " to remove (entry 0 stays)\n";
            return 1;
        }
        lib.RemoveStyle(n);
        return ExitCode(lib.SaveTo(a[2]), err);
    }
    err << kUsage;
    return 2;
}
