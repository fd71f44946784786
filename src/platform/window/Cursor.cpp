/*
 * Makes custom monochrome cursors. A picture is checked, then kept in the window system's list,
 * and its cursor id is its index in that list counted on past the standard shapes.
 */
#include "platform/window/Cursor.h"

#include "platform/window/WindowSystem.h"

namespace {

constexpr int kMaxCursorSide = 256;

bool WellFormed(const CursorBitmap& b)
{
    // The product is taken in size_t, and the sides are capped at kMaxCursorSide, so the size
    // checks against n compare against the true pixel count; the hot spot must lie inside the
    // picture.
    size_t n = static_cast<size_t>(b.width) * static_cast<size_t>(b.height);
    return b.width > 0 && b.height > 0 && b.width <= kMaxCursorSide && b.height <= kMaxCursorSide &&
           b.black.size() == n && b.mask.size() == n && b.hotSpot.x >= 0 && b.hotSpot.x < b.width &&
           b.hotSpot.y >= 0 && b.hotSpot.y < b.height;
}

}  // namespace

Cursor Cursor::CreateMono(const CursorBitmap& bits)
{
    WindowSystem* ws = WindowSystem::Get();
    if (!ws || !WellFormed(bits)) return CURSOR_ARROW;
    return ws->AddCursor(bits);
}

const CursorBitmap* Cursor::Bitmap() const
{
    WindowSystem* ws = WindowSystem::Get();
    return ws && !IsStandard() ? ws->CursorBits(id_) : nullptr;
}

Cursor WindowSystem::AddCursor(const CursorBitmap& bits)
{
    customCursors_.push_back(bits);
    // The first custom cursor gets id CURSOR_STANDARD_COUNT (7), the next 8, so IsStandard is
    // false for every id made here.
    return Cursor(CURSOR_STANDARD_COUNT + static_cast<int>(customCursors_.size()) - 1, true);
}

const CursorBitmap* WindowSystem::CursorBits(int id) const
{
    // An id below the standard count wraps to a huge index, but the id test before it rejects that
    // case.
    size_t i = static_cast<size_t>(id - CURSOR_STANDARD_COUNT);
    return id >= CURSOR_STANDARD_COUNT && i < customCursors_.size() ? &customCursors_[i] : nullptr;
}
