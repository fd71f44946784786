#include "TemplateTool.h"

#include "ContactSheet.h"
#include "TemplateCheck.h"
#include "TemplateSource.h"
#include "ToolText.h"

#include "imaging/FtLib.h"
#include "imaging/PictureFile.h"
#include "imaging/SImage.h"
#include "platform/FileSystem.h"
#include "scene/PqStyleLib.h"
#include "scene/ShapeLib.h"
#include "scene/TemplateFile.h"

#include <algorithm>
#include <ostream>
#include <sstream>

namespace {

using Args = std::vector<std::string>;

const char kUsage[] =
    "usage: quillane-data templates build OUT 'FOLDER/PATTERN'\n"
    "       quillane-data templates make OUT DESCRIPTION DATA FONTS\n"
    "       quillane-data templates render FILE N|all OUT.png FONTS\n"
    "       quillane-data templates list FILE\n"
    "       quillane-data templates check DATA FONTS DESCRIPTION...\n"
    "       quillane-data templates reorder FILE N first|last|up|down|up10|down10|mark|unmark\n"
    "       quillane-data templates delete FILE N\n";

const char* const kOps[] = {"first", "last", "up", "down", "up10", "down10", "unmark", "mark"};

// The font files of a folder into the font table; a folder without any (or a file named in its
// place) is an error, as no text could be set.
bool LoadFonts(const std::string& folder, std::ostream& err)
{
    if (LoadTemplateFonts(folder) > 0) return true;
    err << folder << ": no font files in this folder\n";
    return false;
}

int List(const TemplateFile& f, std::ostream& out)
{
    for (int i = 0; i < f.Count(); i++) {
        const TmpScene* s = f.scenes[size_t(i)];
        out << i << " " << s->Width() << "x" << s->Height() << (s->fixed ? " fixed" : "") << ", "
            << s->GetCount() << " objects" << (s->marked ? ", marked" : "") << "\n";
    }
    return 0;
}

// A collection from a description; DATA holds the built shape and style libraries (out7.dat,
// style.dat) and FONTS the font files the texts are set in.
int Make(const Args& a, std::ostream& out, std::ostream& err)
{
    ShapeLib shapes;
    PqStyleLib styles;
    if (ExitCode(shapes.Read(JoinPath(a[4], "out7.dat")), err) || ExitCode(styles.LoadFrom(JoinPath(a[4], "style.dat")), err))
        return 1;
    if (!LoadFonts(a[5], err)) return 1;
    TemplateFile f;
    const std::string problem = ReadTemplateSource(ReadText(a[3]), TemplateLibs{&shapes, &styles}, f.scenes);
    if (!problem.empty()) {
        err << a[3] << ": " << problem << "\n";
        return 1;
    }
    f.path = a[2];
    if (ExitCode(f.Save(), err)) return 1;
    return ExitCode(f.Load(a[2]), err) ? 1 : List(f, out);
}

// The content check over descriptions, each named by its category's code (the file's title);
// fails when a template breaks a rule.
int Check(const Args& a, std::ostream& out, std::ostream& err)
{
    ShapeLib shapes;
    PqStyleLib styles;
    if (ExitCode(shapes.Read(JoinPath(a[2], "out7.dat")), err) || ExitCode(styles.LoadFrom(JoinPath(a[2], "style.dat")), err))
        return 1;
    if (!LoadFonts(a[3], err)) return 1;
    std::vector<OwnedList<TmpScene>> scenes(a.size() - 4);
    std::vector<std::vector<TemplateNote>> notes(a.size() - 4);
    std::vector<CheckedTemplate> all;
    for (size_t f = 0; f < scenes.size(); f++) {
        const std::string& path = a[f + 4];
        const std::string problem = ReadTemplateSource(ReadText(path), TemplateLibs{&shapes, &styles}, scenes[f], &notes[f]);
        if (!problem.empty()) {
            err << path << ": " << problem << "\n";
            return 1;
        }
        for (size_t i = 0; i < scenes[f].size(); i++)
            all.push_back(CheckedTemplate{FileTitle(path), int(i), scenes[f][i], &notes[f][i]});
    }
    // The whole report goes to the error stream too when a rule is broken, for the build's log.
    std::ostringstream report;
    const int problems = CheckTemplates(all, CheckRules{}, report);
    out << report.str();
    if (problems) err << report.str();
    return problems ? 1 : 0;
}

// A developer's preview over each template's background: one template at its size, or all
// of them as thumbnails on a contact sheet.
int Render(const TemplateFile& f, int n, const std::string& png, const std::string& fonts, std::ostream& err)
{
    // Without its fonts every text would be left out of the picture, which then looks fine.
    if (!LoadFonts(fonts, err)) return 1;
    if (n >= 0) {
        SImage img;
        if (RenderTemplate(*f.scenes[size_t(n)], img, false) != 0) {
            err << "template " << n << " does not render\n";
            return 1;
        }
        return PictureFile::WritePng(img, png.c_str(), 0, 0) ? 0 : 1;
    }
    constexpr int kCellW = 400, kCellH = 220;
    ContactSheet sheet(3, kCellW, kCellH, 0);
    for (int i = 0; i < f.Count(); i++) {
        TmpScene& t = *f.scenes[size_t(i)];
        const float scale = std::min(float(kCellW) / float(t.Width()), float(kCellH) / float(t.Height()));
        SImage img;
        if (RenderTemplate(t, img, false, scale) != 0) {
            err << "template " << i << " does not render\n";
            return 1;
        }
        sheet.Add(img);
    }
    return sheet.Write(png) ? 0 : 1;
}

int OpOf(const std::string& name)
{
    for (int i = 0; i < 8; i++)
        if (name == kOps[i]) return i + 1;
    return 0;
}

} // namespace

int RunTemplateTool(const Args& a, std::ostream& out, std::ostream& err)
{
    if (FtLib::InitLibrary()) {
        err << "cannot start FreeType\n";
        return 1;
    }
    TemplateFile f;
    if (a.size() == 4 && a[1] == "build") {
        for (const std::string& text : f.ImportFolder(a[3], a[2])) err << text << "\n";
        if (ExitCode(f.Load(a[2]), err)) return 1;
        return List(f, out);
    }
    if (a.size() == 6 && a[1] == "make") return Make(a, out, err);
    if (a.size() >= 5 && a[1] == "check") return Check(a, out, err);
    if (a.size() < 3) {
        err << kUsage;
        return 2;
    }
    if (ExitCode(f.Load(a[2]), err)) return 1;
    int n = 0;
    if (a.size() == 3 && a[1] == "list") return List(f, out);
    if (a.size() == 6 && a[1] == "render" && a[3] == "all") return Render(f, -1, a[4], a[5], err);
    if (a.size() == 6 && a[1] == "render" && ParseIndex(a[3], n) && n >= 0 && n < f.Count())
        return Render(f, n, a[4], a[5], err);
    if (a.size() >= 4 && ParseIndex(a[3], n) && n >= 0 && n < f.Count()) {
        if (a.size() == 5 && a[1] == "reorder" && OpOf(a[4])) return ExitCode(f.Reorder(n, OpOf(a[4])), err);
        if (a.size() == 4 && a[1] == "delete") return ExitCode(f.MoveScene(n, nullptr), err);
    }
    err << kUsage;
    return 2;
}
