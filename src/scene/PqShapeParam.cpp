// Property paths within a shape: only "styles" paths (any case) on a selected shape; the
// effect word chooses the record, "general" the shape's own settings.
#include "scene/PqShape.h"

#include "platform/Str.h"
#include "scene/IRound.h"

#include <algorithm>

bool PqShape::GetParam(const char* path, intptr_t* value)
{
    if (!path || !selected) return false;
    std::string parts[kMaxPathParts];
    const int n = SplitPath(path, parts);
    if (n < 2 || !EqualsNoCase(parts[0], "styles")) return false;
    return GetStyleParam(parts, n, value);
}

void PqShape::SetParam(const char* path, intptr_t value)
{
    if (!path || !selected) return;
    std::string parts[kMaxPathParts];
    const int n = SplitPath(path, parts);
    if (!EqualsNoCase(parts[0], "styles")) return;
    if (n >= 2) SetStyleParam(parts, n, value);
    Invalidate();
}

bool PqShape::GetStyleParam(const std::string parts[], int n, intptr_t* value)
{
    const std::string& word = parts[1];
    const std::string key = n >= 3 ? parts[2] : std::string();
    if (EqualsNoCase(word, "emboss")) return emboss.GetParam(key, value) != 0;
    if (EqualsNoCase(word, "outshad")) return outshad.GetParam(key, value) != 0;
    if (EqualsNoCase(word, "inshad")) return inshad.GetParam(key, value) != 0;
    if (EqualsNoCase(word, "gradient")) return grad.GetParam(key, value) != 0;
    if (EqualsNoCase(word, "stroke")) return stroke.GetParam(key, value) != 0;
    if (EqualsNoCase(word, "outglow")) return outglow.GetParam(key, value) != 0;
    if (EqualsNoCase(word, "inglow")) return inglow.GetParam(key, value) != 0;
    if (!EqualsNoCase(word, "general")) return false;
    if (EqualsNoCase(key, "opacity")) *value = IROUND(opacity * 100.0f);
    else if (EqualsNoCase(key, "blur")) *value = IROUND(blur);
    else if (EqualsNoCase(key, "embolden")) *value = IROUND(embolden * 100.0f);
    return true;
}

void PqShape::SetStyleParam(const std::string parts[], int n, intptr_t value)
{
    const std::string& word = parts[1];
    const std::string key = n >= 3 ? parts[2] : std::string();
    if (EqualsNoCase(word, "emboss")) emboss.SetParam(key, value);
    else if (EqualsNoCase(word, "outshad")) outshad.SetParam(key, value);
    else if (EqualsNoCase(word, "inshad")) inshad.SetParam(key, value);
    else if (EqualsNoCase(word, "gradient")) grad.SetParam(key, value);
    else if (EqualsNoCase(word, "stroke")) stroke.SetParam(key, value);
    else if (EqualsNoCase(word, "outglow")) outglow.SetParam(key, value);
    else if (EqualsNoCase(word, "inglow")) inglow.SetParam(key, value);
    else if (!EqualsNoCase(word, "general")) return;
    else if (EqualsNoCase(key, "opacity")) opacity = std::clamp(static_cast<float>(value) / 100.0f, 0.0f, 1.0f);
    else if (EqualsNoCase(key, "blur")) blur = std::clamp(static_cast<float>(value), 0.0f, kMaxBlur);
    else if (EqualsNoCase(key, "embolden"))
        embolden = std::clamp(static_cast<float>(value) / 100.0f, -kMaxEmbolden, kMaxEmbolden);
}
