// Property paths within a shape: only "styles" paths (any case) on a selected shape; the
// effect word chooses the record, "general" the shape's own settings.
#include "scene/PqShape.h"

#include "platform/Str.h"
#include "scene/IRound.h"

#include <algorithm>

// Answers only for a selected shape, and only for a path of at least two parts that starts with
// "styles".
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
    // A path of just "styles" changes no setting but still invalidates the whole image.
    if (!EqualsNoCase(parts[0], "styles")) return;
    if (n < 2) {
        Invalidate();
        return;
    }
    SetStyleParam(parts, n, value);
    // Only the changed record's layer and the layers after it are drawn again:
    // "styles/stroke/size" redraws from PQL_STROKE, while "styles/general/blur" redraws
    // everything.
    InvalidateLayer(LayerOf(parts[1]));
}

int PqShape::LayerOf(const std::string& word)
{
    // The fill, the general settings and anything unknown change what every layer is drawn
    // from (the mask, the opacity): those draw everything anew.
    static const struct {
        const char* word;
        int layer;
    } kLayers[] = {
        {"inshad", PQL_INSHAD}, {"inglow", PQL_INGLOW},   {"stroke", PQL_STROKE},
        {"emboss", PQL_EMBOSS}, {"outglow", PQL_OUTGLOW}, {"outshad", PQL_OUTSHAD},
    };
    for (const auto& l : kLayers)
        if (EqualsNoCase(word, l.word)) return l.layer;
    return PQL_FILL;
}

// The first record whose word matches answers with its own GetParam. "general" returns true even
// for an unknown key, and then leaves value unwritten.
bool PqShape::GetStyleParam(const std::string parts[], int n, intptr_t* value)
{
    const std::string& word = parts[1];
    const std::string key = n >= 3 ? parts[2] : std::string();
    bool named = false, got = false;
    ForEachRecord([&](const char* w, auto rec) {
        if (!EqualsNoCase(word, w)) return true;
        named = true;
        got = (this->*rec).GetParam(key, value) != 0;
        return false;
    });
    if (named) return got;
    if (!EqualsNoCase(word, "general")) return false;
    // Opacity is reported in percent: 0.75 gives 75.
    if (EqualsNoCase(key, "opacity")) *value = IROUND(opacity * 100.0f);
    else if (EqualsNoCase(key, "blur")) *value = IROUND(blur);
    else if (EqualsNoCase(key, "embolden")) *value = IROUND(embolden * 100.0f);
    return true;
}

void PqShape::SetStyleParam(const std::string parts[], int n, intptr_t value)
{
    const std::string& word = parts[1];
    const std::string key = n >= 3 ? parts[2] : std::string();
    // ForEachRecord returns false when the callback stopped, which happens only when a record's
    // word matched.
    const bool named = !ForEachRecord([&](const char* w, auto rec) {
        if (!EqualsNoCase(word, w)) return true;
        (this->*rec).SetParam(key, value);
        return false;
    });
    if (named || !EqualsNoCase(word, "general")) return;
    // Values are clamped rather than rejected: an opacity of 150 gives 1.0, and 40 gives 0.4.
    if (EqualsNoCase(key, "opacity")) opacity = std::clamp(static_cast<float>(value) / 100.0f, 0.0f, 1.0f);
    else if (EqualsNoCase(key, "blur")) blur = std::clamp(static_cast<float>(value), 0.0f, kMaxBlur);
    else if (EqualsNoCase(key, "embolden"))
        embolden = std::clamp(static_cast<float>(value) / 100.0f, -kMaxEmbolden, kMaxEmbolden);
}
