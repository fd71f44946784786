// The grid packing of the template wall: items of a few cells each (sized by the aspect of
// what they show) placed first-fit, row by row, into a grid of 9 or 10 columns, then grown
// into the free cells beside and below them so that the wall has few holes.
#pragma once

#include <vector>

struct RectFit {
    struct Item {
        int x = 0, y = 0, width = 0, height = 0;
        int placed = 0;
    };

    // Stores the columns and the compact flag and makes an all-free map of 20 cells per item.
    // The packer must be empty (Free). Returns 0.
    int Init(int cols, int capacity, int compact);
    void AddItem(int w, int h);
    // An item sized by its aspect (width over height); a column count other than 9 or 10 is
    // a traced failure that adds nothing.
    void AddByAspect(float aspect);
    // Places every item; returns 1.
    int Place();
    // Grows each item one column to the right, then one row down, where those cells are free.
    void Widen();
    void Free();

    // The block of an aspect for a column count and compact flag: {width, height} in cells.
    // An aspect that is not a finite number gets the block of a square.
    static void BlockOf(float aspect, int cols, int compact, int& w, int& h);

    std::vector<int> map;  // 0 free, 1 taken; cell (c, r) at c + r * columns
    std::vector<Item> pitm;
    int capacity = 0;
    int columns = 0;
    int lastrow = 0;  // one past the lowest row taken so far
    int compact = 0;

private:
    // Cells outside the map count as taken, so nothing is ever placed or grown beyond it.
    bool IsFree(int c, int r) const;
    void Take(int c, int r);
    bool Fits(const Item& it, int c, int r) const;
    bool LeavesHole(const Item& it, int c, int r) const;
    void Put(Item& it, int c, int r);
};
