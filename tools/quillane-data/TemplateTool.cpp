#include "TemplateTool.h"

#include "ToolText.h"

#include "imaging/FtLib.h"
#include "scene/TemplateFile.h"

#include <ostream>

namespace {

using Args = std::vector<std::string>;

const char kUsage[] =
    "usage: quillane-data templates build OUT 'FOLDER/PATTERN'\n"
    "       quillane-data templates list FILE\n"
    "       quillane-data templates reorder FILE N first|last|up|down|up10|down10|mark|unmark\n"
    "       quillane-data templates delete FILE N\n";

const char* const kOps[] = {"first", "last", "up", "down", "up10", "down10", "unmark", "mark"};

int List(const TemplateFile& f, std::ostream& out)
{
    for (int i = 0; i < f.Count(); i++) {
        const TmpScene* s = f.scenes[size_t(i)];
        out << i << " " << s->width << "x" << s->height << (s->fixed ? " fixed" : "") << ", "
            << s->GetCount() << " objects" << (s->marked ? ", marked" : "") << "\n";
    }
    return 0;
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
        f.ImportFolder(a[3], a[2]);
        if (!f.Load(a[2])) return 1;
        return List(f, out);
    }
    if (a.size() < 3 || !f.Load(a[2])) {
        if (a.size() < 3) err << kUsage;
        return a.size() < 3 ? 2 : 1;
    }
    int n = 0;
    if (a.size() == 3 && a[1] == "list") return List(f, out);
    if (a.size() >= 4 && ParseIndex(a[3], n) && n >= 0 && n < f.Count()) {
        if (a.size() == 5 && a[1] == "reorder" && OpOf(a[4])) {
            f.Reorder(n, OpOf(a[4]));
            return 0;
        }
        if (a.size() == 4 && a[1] == "delete") return f.MoveScene(n, nullptr) ? 0 : 1;
    }
    err << kUsage;
    return 2;
}
