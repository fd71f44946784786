/*
 * Packs items into a row-major grid: Init sizes an all-free map, AddItem and AddByAspect queue
 * blocks up to the capacity, Place puts each into the first free cell it fits, scanning rows top
 * to bottom, and Widen then grows the placed ones. Free empties everything so that Init may be
 * called again. Items that never find room keep placed at 0.
 */
#include "controls/RectFit.h"

#include "imaging/Veri.h"

#include <cmath>

int RectFit::Init(int cols, int cap, int comp)
{
    VERI_T("(map==NULL)&&(pitm==NULL)", map.empty() && pitm.empty());
    map.clear();
    pitm.clear();
    columns = cols;
    // A negative capacity becomes 0: an empty map and no items.
    capacity = cap > 0 ? cap : 0;
    compact = comp;
    lastrow = 0;
    // With 10 columns this is 2 rows per item, with 9 just over 2; Place only scans whole rows.
    map.assign(static_cast<size_t>(20) * static_cast<size_t>(capacity), 0);
    pitm.reserve(static_cast<size_t>(capacity));
    return 0;
}

void RectFit::AddItem(int w, int h)
{
    // Items beyond the capacity are dropped without notice.
    if (static_cast<int>(pitm.size()) >= capacity) return;
    Item it;
    it.width = w;
    it.height = h;
    pitm.push_back(it);
}

void RectFit::BlockOf(float a, int cols, int comp, int& w, int& h)
{
    // NaN fails every comparison below and would get the widest block; 1 gives the square's.
    if (!std::isfinite(a)) a = 1.0f;
    // With 10 columns an aspect of 1.0 gets 2 by 2; with 9 it gets 3 by 3, or 2 by 2 when compact,
    // and 2.5 gets 4 by 2, or 4 by 1 when compact.
    if (cols == 10) {
        if (a < 0.6f) w = 2, h = 4;
        else if (a < 0.8f) w = 2, h = 3;
        else if (a < 1.3f) w = 2, h = 2;
        else if (a < 3.5f) w = 3, h = 2;
        else w = 4, h = 1;
        return;
    }
    if (a < 0.8f) w = 2, h = 3;
    else if (a < 1.25f) w = comp ? 2 : 3, h = comp ? 2 : 3;
    else if (a < 2.0f) w = 3, h = 2;
    else w = 4, h = comp ? 1 : 2;
}

void RectFit::AddByAspect(float aspect)
{
    // BlockOf applies its 9-column rules to any count but 10, so other counts are refused here.
    if (columns != 9 && columns != 10) {
        VERI_T("0", false);
        return;
    }
    int w = 0, h = 0;
    BlockOf(aspect, columns, compact, w, h);
    AddItem(w, h);
}

bool RectFit::IsFree(int c, int r) const
{
    if (c < 0 || c >= columns || r < 0) return false;
    const size_t i = static_cast<size_t>(c) + static_cast<size_t>(r) * static_cast<size_t>(columns);
    return i < map.size() && map[i] == 0;
}

void RectFit::Take(int c, int r)
{
    const size_t i = static_cast<size_t>(c) + static_cast<size_t>(r) * static_cast<size_t>(columns);
    if (c >= 0 && c < columns && r >= 0 && i < map.size()) map[i] = 1;
}

bool RectFit::Fits(const Item& it, int c, int r) const
{
    if (c + it.width > columns) return false;
    for (int y = r; y < r + it.height; ++y)
        for (int x = c; x < c + it.width; ++x)
            if (!IsFree(x, y)) return false;
    return true;
}

// A single free cell just right of the item, closed by the edge or a taken cell, could
// never hold anything.
bool RectFit::LeavesHole(const Item& it, int c, int r) const
{
    const int right = c + it.width;
    if (right >= columns || !IsFree(right, r)) return false;
    return right + 1 >= columns || !IsFree(right + 1, r);
}

void RectFit::Put(Item& it, int c, int r)
{
    for (int y = r; y < r + it.height; ++y)
        for (int x = c; x < c + it.width; ++x) Take(x, y);
    it.x = c;
    it.y = r;
    it.placed = 1;
    if (r + it.height > lastrow) lastrow = r + it.height;
}

int RectFit::Place()
{
    // Rows below divide by columns.
    if (columns <= 0) return 1;
    size_t left = 0;
    // Items placed by an earlier call are not counted or moved.
    for (const Item& it : pitm) left += it.placed ? 0 : 1;
    const int rows = static_cast<int>(map.size() / static_cast<size_t>(columns));
    for (int r = 0; r < rows && left > 0; ++r) {
        for (int c = 0; c < columns && left > 0; ++c) {
            if (!IsFree(c, r)) continue;
            Item* pick = nullptr;
            // The first item in list order that fits without leaving a one-cell hole wins; only
            // when none does may one that leaves a hole take the cell.
            for (Item& it : pitm)
                if (!it.placed && Fits(it, c, r) && !LeavesHole(it, c, r)) {
                    pick = &it;
                    break;
                }
            if (!pick)
                for (Item& it : pitm)
                    if (!it.placed && Fits(it, c, r)) {
                        pick = &it;
                        break;
                    }
            // A cell no item fits stays free.
            if (!pick) continue;
            Put(*pick, c, r);
            --left;
        }
    }
    return 1;
}

void RectFit::Widen()
{
    // Widths grow first, in list order, so an item that grows can take the column a later item
    // would have grown into.
    for (Item& it : pitm) {
        if (!it.placed) continue;
        const int x = it.x + it.width;
        bool free = x < columns;
        for (int y = it.y; free && y < it.y + it.height; ++y) free = IsFree(x, y);
        if (!free) continue;
        for (int y = it.y; y < it.y + it.height; ++y) Take(x, y);
        ++it.width;
    }
    for (Item& it : pitm) {
        if (!it.placed) continue;
        const int y = it.y + it.height;
        // Growth down stops at lastrow, which Widen never raises, so the wall gets no taller.
        bool free = y < lastrow;
        for (int x = it.x; free && x < it.x + it.width; ++x) free = IsFree(x, y);
        if (!free) continue;
        for (int x = it.x; x < it.x + it.width; ++x) Take(x, y);
        ++it.height;
    }
}

void RectFit::Free()
{
    // shrink_to_fit releases the memory; columns and compact stay as they were.
    map.clear();
    map.shrink_to_fit();
    pitm.clear();
    pitm.shrink_to_fit();
    capacity = 0;
    lastrow = 0;
}
