#include "scene/BitmapIds.h"

#include "platform/Str.h"
#include "scene/PqBitmap.h"
#include "scene/PqGroup.h"

#include <unordered_set>

namespace {

// The walk, with the ids listed so far as a set: a document of many pictures would otherwise
// compare every pair.
void Collect(const PqObj& root, StrArray& ids, std::unordered_set<std::string>& seen)
{
    if (const PqGroup* g = dynamic_cast<const PqGroup*>(&root)) {
        for (const PqObj* o : g->objs) Collect(*o, ids, seen);
        return;
    }
    const PqBitmap* b = dynamic_cast<const PqBitmap*>(&root);
    // Loading refuses a picture without an id; one made otherwise has no image to keep.
    if (!b || b->bmid.empty()) return;
    if (seen.insert(b->bmid).second) ids.Add(b->bmid);
}

} // namespace

void GetBitmapIds(const PqObj& root, StrArray& ids)
{
    std::unordered_set<std::string> seen(ids.begin(), ids.end());
    Collect(root, ids, seen);
}
