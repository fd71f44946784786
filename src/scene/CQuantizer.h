// Octree colour quantisation: reduces the colours of a packed device-independent bitmap to a
// palette of at most a given number of colours.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// One palette entry in the byte order of bitmap colour tables.
struct PaletteEntry {
    uint8_t blue = 0, green = 0, red = 0, reserved = 0;
};

class CQuantizer {
public:
    // colorbits (the depth of the tree) is clamped to 1..8.
    CQuantizer(int maxcolors, int colorbits);
    virtual ~CQuantizer();
    CQuantizer(const CQuantizer&) = delete;
    CQuantizer& operator=(const CQuantizer&) = delete;

    // Adds every pixel of a packed bitmap: a header of at least 40 bytes (its size in the first
    // word), the colour table, then the pixel rows bottom-up, each padded to 4 bytes. Returns 1
    // for uncompressed 1, 4, 8 and 24 bits per pixel; 0 for any other depth or when the data
    // is shorter than its header says (nothing is added then).
    int ProcessImage(const uint8_t* dib, size_t size);

    // The number of leaves: the colours of the palette.
    int GetColorCount() const { return leaves; }
    // Writes GetColorCount() entries, in tree order, each the average colour of its leaf.
    void GetColorTable(PaletteEntry* table) const;
    std::vector<PaletteEntry> ColorTable() const;

    // Adds one colour, reducing the tree as needed to stay within the maximum.
    void AddColor(uint8_t r, uint8_t g, uint8_t b);

private:
    struct Node;

    void Insert(uint8_t r, uint8_t g, uint8_t b);
    bool ReduceOnce();
    static void Collect(const Node* node, PaletteEntry*& out);

    std::unique_ptr<Node> root;
    int leaves = 0;
    int maxColors;
    int colorBits;
    Node* reducible[9] = {};
};
