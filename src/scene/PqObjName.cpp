#include "scene/PqObj.h"

const std::string* PqObj::TextOf(const PqObj& o)
{
    // A text answers its "text" paths only while selected, so it is asked as if it were.
    PqObj& t = const_cast<PqObj&>(o);
    const int32_t was = t.selected;
    t.selected = 1;
    intptr_t v = 0;
    const bool ok = t.GetParam("text.text", &v);
    t.selected = was;
    return ok && v ? reinterpret_cast<const std::string*>(v) : nullptr;
}

std::string PqObj::GetDisplayName() const
{
    static const char* const kinds[] = {"Group", "Text", "Shape", "Bitmap"};
    std::string s = (type >= -1 && type <= 2) ? kinds[type + 1] : "";
    s += ' ';
    if (!objname.empty()) {
        s += objname;
    } else if (const std::string* text = type == PQO_TEXT ? TextOf(*this) : nullptr) {
        s += *text;
    } else {
        s += "unnamed";
    }
    if (s.size() > 20) s = s.substr(0, 17) + "...";
    return s;
}

int PqObj::SplitPath(const char* path, std::string parts[kMaxPathParts])
{
    std::string rest = path ? path : "";
    int n = 0;
    for (;;) {
        const size_t dot = rest.find('.');
        // The last part keeps the rest: after nine cuts, when nothing is left, when the rest
        // begins with a dot (not a separator there) or holds none.
        if (n == kMaxPathParts - 1 || rest.empty() || rest[0] == '.' || dot == std::string::npos) {
            parts[n++] = rest;
            return n;
        }
        parts[n++] = rest.substr(0, dot);
        rest.erase(0, dot + 1);
    }
}
