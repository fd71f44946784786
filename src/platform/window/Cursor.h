// Mouse cursors: the standard shapes and monochrome cursors made by the program.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Rect.h"

enum CursorShape : int {
    CURSOR_ARROW = 0,
    CURSOR_HAND,
    CURSOR_WAIT,
    CURSOR_SIZEWE,    // west-east
    CURSOR_SIZENS,    // north-south
    CURSOR_SIZENWSE,  // north-west to south-east diagonal
    CURSOR_SIZENESW,  // north-east to south-west diagonal
    CURSOR_STANDARD_COUNT,
};

// The picture of a custom cursor: one byte per pixel, rows top to bottom.
struct CursorBitmap {
    int width = 0, height = 0;
    std::vector<uint8_t> black;  // 1: the pixel is black, 0: white (where shown)
    std::vector<uint8_t> mask;   // 1: the pixel is shown, 0: transparent
    Point hotSpot;
};

// A small value naming a cursor; custom cursors live as long as the window system.
class Cursor {
public:
    constexpr Cursor() = default;
    constexpr Cursor(CursorShape s) : id_(s) {}

    // A cursor from a monochrome picture; an ill-formed picture gives the arrow.
    static Cursor CreateMono(const CursorBitmap& bits);

    int Id() const { return id_; }
    bool IsStandard() const { return id_ < CURSOR_STANDARD_COUNT; }
    // The picture of a custom cursor, or nullptr for a standard one.
    const CursorBitmap* Bitmap() const;
    bool operator==(const Cursor&) const = default;

private:
    friend class WindowSystem;
    explicit Cursor(int id, bool) : id_(id) {}
    int id_ = CURSOR_ARROW;
};
