// Items of a shape library that draw the same silhouette: a library offers each subject once,
// so the build refuses an item that repeats another, whatever its name.
#pragma once

#include <string>
#include <vector>

class ShapeLib;

struct ShapeRepeat {
    std::string item;    // the later item
    std::string like;    // the earlier one it repeats
    float difference;    // pixels where the two differ, over the pixels either covers
};

// Two items that share an outline on purpose (a seal is a circle at heart): the later one
// and the earlier one it may resemble.
struct ShapeAlike {
    std::string item, like;
};

// Every item whose silhouette, drawn as the gallery draws it and brought to one place and
// size, differs from an earlier item's in at most the given share of their pixels, unless
// the pair is named alike; 0 finds only exact repeats.
std::vector<ShapeRepeat> FindRepeats(ShapeLib& lib, float slack, const std::vector<ShapeAlike>& alike = {});
