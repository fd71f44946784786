/*
 * Builds a palette by octree quantisation. Each colour added descends one level per bit, starting
 * from the top bit, down to a leaf at depth colorBits that sums its pixels. Whenever the leaves
 * outnumber maxColors, the deepest pending inner node is folded into a leaf. ProcessImage feeds
 * the pixels of an uncompressed packed bitmap through AddColor. ColorTable or GetColorTable then
 * writes each leaf's average colour, in child-index order.
 */
#include "scene/CQuantizer.h"

#include <algorithm>
#include <cstdlib>

struct CQuantizer::Node {
    bool leaf = false;
    uint32_t pixels = 0;
    uint64_t red = 0, green = 0, blue = 0;
    std::unique_ptr<Node> child[8];
    Node* next = nullptr;  // the next reducible node of the same level
};

CQuantizer::CQuantizer(int maxcolors, int colorbits)
    : maxColors(maxcolors), colorBits(std::clamp(colorbits, 1, 8))
{
}

CQuantizer::~CQuantizer() = default;

void CQuantizer::AddColor(uint8_t r, uint8_t g, uint8_t b)
{
    Insert(r, g, b);
    while (leaves > maxColors && ReduceOnce()) {
    }
}

void CQuantizer::Insert(uint8_t r, uint8_t g, uint8_t b)
{
    std::unique_ptr<Node>* slot = &root;
    for (int level = 0;; ++level) {
        if (!*slot) {
            *slot = std::make_unique<Node>();
            Node* created = slot->get();
            // Nodes at depth colorBits are leaves. Shallower nodes are pushed onto their level's
            // reducible list, newest first, and ReduceOnce pops from that list.
            if (level == colorBits) {
                created->leaf = true;
                ++leaves;
            } else {
                created->next = reducible[level];
                reducible[level] = created;
            }
        }
        Node* node = slot->get();
        if (node->leaf) {
            ++node->pixels;
            node->red += r;
            node->green += g;
            node->blue += b;
            return;
        }
        int shift = 7 - level;
        // Bit 7 - level of red, green and blue picks one of eight children. At level 0 the colour
        // (200, 100, 50) has red bit 1, green bit 0 and blue bit 0, so its index is 4.
        int index = (((r >> shift) & 1) << 2) | (((g >> shift) & 1) << 1) | ((b >> shift) & 1);
        slot = &node->child[index];
    }
}

// Folds the deepest reducible node into a leaf. The search includes the root so that even a
// maximum below eight colours can be met; false when nothing is left to fold (a maximum below
// one), which ends the caller's loop.
bool CQuantizer::ReduceOnce()
{
    // The deepest level goes first, since folding there merges the closest colours. Level
    // colorBits holds only leaves and has no list.
    int level = colorBits - 1;
    while (level >= 0 && !reducible[level])
        --level;
    if (level < 0)
        return false;
    Node* node = reducible[level];
    reducible[level] = node->next;
    node->next = nullptr;
    int children = 0;
    for (auto& c : node->child) {
        if (!c)
            continue;
        node->pixels += c->pixels;
        node->red += c->red;
        node->green += c->green;
        node->blue += c->blue;
        c.reset();
        ++children;
    }
    node->leaf = true;
    // The children become one leaf. A node with three children turns 3 leaves into 1, so leaves
    // drops by 2.
    leaves -= children - 1;
    return true;
}

void CQuantizer::Collect(const Node* node, PaletteEntry*& out)
{
    if (node->leaf) {
        // Guards the division for a leaf with no pixels counted.
        uint32_t n = std::max<uint32_t>(node->pixels, 1);
        out->red = static_cast<uint8_t>(node->red / n);
        out->green = static_cast<uint8_t>(node->green / n);
        out->blue = static_cast<uint8_t>(node->blue / n);
        out->reserved = 0;
        ++out;
        return;
    }
    for (const auto& c : node->child)
        if (c)
            Collect(c.get(), out);
}

void CQuantizer::GetColorTable(PaletteEntry* table) const
{
    if (root)
        Collect(root.get(), table);
}

std::vector<PaletteEntry> CQuantizer::ColorTable() const
{
    // One entry per leaf, because Collect writes one entry for each leaf it reaches from the root.
    std::vector<PaletteEntry> table(leaves);
    GetColorTable(table.data());
    return table;
}

namespace {

uint32_t ReadU32(const uint8_t* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// The layout of a packed bitmap, checked against the bytes that hold it.
struct DibLayout {
    int width = 0, height = 0, bits = 0;
    const uint8_t* table = nullptr;
    uint32_t tableCount = 0;
    const uint8_t* pixels = nullptr;
    size_t stride = 0;
};

bool ParseDib(const uint8_t* dib, size_t size, DibLayout& out)
{
    if (!dib || size < 40)
        return false;
    uint32_t headerSize = ReadU32(dib);
    int32_t width = static_cast<int32_t>(ReadU32(dib + 4));
    int32_t height = static_cast<int32_t>(ReadU32(dib + 8));
    int bits = dib[14] | (dib[15] << 8);
    uint32_t compression = ReadU32(dib + 16);
    uint32_t used = ReadU32(dib + 32);
    if (headerSize < 40 || headerSize > size || compression != 0 || width < 0)
        return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24)
        return false;
    // Uses the header's used-colour count when it is set. Otherwise a paletted type has 2^bits
    // entries and 24 bits has none.
    uint64_t count = used ? used : (bits <= 8 ? 1u << bits : 0u);
    uint64_t tableBytes = count * 4;
    // A negative height only marks the row order. Just its magnitude is kept, so rows are read in
    // stored order either way.
    uint64_t rows = height < 0 ? -static_cast<int64_t>(height) : height;
    // Rows pad to 4 bytes: a width of 10 at 4 bits is 40 bits, which rounds up to 64 bits, or 8
    // bytes.
    uint64_t stride = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
    uint64_t avail = size - headerSize;
    // Dividing instead of multiplying rows by stride keeps the check from overflowing. The table
    // and every row must fit in the bytes after the header.
    if (tableBytes > avail || (rows && stride > (avail - tableBytes) / rows))
        return false;
    out.width = width;
    out.height = static_cast<int>(rows);
    out.bits = bits;
    out.table = dib + headerSize;
    // A longer table is still skipped over in full, but only its first 256 entries can be named by
    // an index.
    out.tableCount = static_cast<uint32_t>(std::min<uint64_t>(count, 1u << 8));
    out.pixels = out.table + tableBytes;
    out.stride = stride;
    return true;
}

}  // namespace

int CQuantizer::ProcessImage(const uint8_t* dib, size_t size)
{
    DibLayout d;
    if (!ParseDib(dib, size, d))
        return 0;
    for (int y = 0; y < d.height; ++y) {
        const uint8_t* row = d.pixels + d.stride * y;
        for (int x = 0; x < d.width; ++x) {
            if (d.bits == 24) {
                const uint8_t* p = row + 3 * x;
                // The bytes of a 24-bit pixel are blue, green, red.
                AddColor(p[2], p[1], p[0]);
                continue;
            }
            int perByte = 8 / d.bits;
            // Pixels pack from the high bits. At 4 bits, x = 3 is the low nibble of byte 1, with
            // shift 8 - 4 * 2 = 0.
            int shift = 8 - d.bits * (x % perByte + 1);
            uint32_t index = (row[x / perByte] >> shift) & ((1u << d.bits) - 1);
            if (index >= d.tableCount)
                continue;  // an index past the colour table names no colour
            const uint8_t* e = d.table + 4 * index;
            AddColor(e[2], e[1], e[0]);
        }
    }
    return 1;
}
