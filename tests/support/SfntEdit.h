// Fixture fonts made from the program's own fonts: a copy under another family name, or a
// copy whose Unicode character map is declared a symbol map. Header-only, so that the
// benchmarks make their font folders the same way.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace sfnt {

inline uint32_t Get(const std::string& b, size_t at, int bytes)
{
    if (at + bytes > b.size()) throw std::runtime_error("font too short");
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | static_cast<uint8_t>(b[at + i]);
    return v;
}

inline void Put(std::string& b, uint32_t v, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i) b += static_cast<char>(v >> (8 * i) & 0xFF);
}

struct Table {
    std::string tag, data;
};

inline std::vector<Table> ReadTables(const std::string& font)
{
    std::vector<Table> out;
    const uint32_t count = Get(font, 4, 2);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t rec = 12 + 16 * i;
        const uint32_t offset = Get(font, rec + 8, 4), length = Get(font, rec + 12, 4);
        if (offset + length > font.size()) throw std::runtime_error("table outside the font");
        out.push_back({font.substr(rec, 4), font.substr(offset, length)});
    }
    return out;
}

inline uint32_t Checksum(const std::string& data)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < data.size(); i += 4)
        for (size_t k = 0; k < 4; ++k) sum += (i + k < data.size() ? uint32_t(uint8_t(data[i + k])) : 0u) << (24 - 8 * k);
    return sum;
}

inline std::string WriteTables(const std::string& version, const std::vector<Table>& tables)
{
    std::string out = version;
    const uint16_t n = static_cast<uint16_t>(tables.size());
    uint16_t pow2 = 1, log2 = 0;
    while (pow2 * 2 <= n) pow2 *= 2, ++log2;
    Put(out, n, 2);
    Put(out, pow2 * 16, 2);
    Put(out, log2, 2);
    Put(out, n * 16 - pow2 * 16, 2);
    size_t offset = 12 + 16 * tables.size();
    for (const Table& t : tables) {
        out += t.tag;
        Put(out, Checksum(t.data), 4);
        Put(out, static_cast<uint32_t>(offset), 4);
        Put(out, static_cast<uint32_t>(t.data.size()), 4);
        offset += (t.data.size() + 3) & ~size_t(3);
    }
    for (const Table& t : tables) out += t.data + std::string((4 - t.data.size() % 4) % 4, '\0');
    return out;
}

inline std::string Utf16Be(const std::string& ascii)
{
    std::string out;
    for (char c : ascii) out += std::string(1, '\0') + c;
    return out;
}

// Windows platform, Unicode BMP, US English: the names fontconfig reads.
inline std::string NameTable(const std::string& family, const std::string& style)
{
    std::string postscript;
    for (char c : family + "-" + style)
        if (c > ' ' && c < 127 && c != ':' && c != ',') postscript += c;
    const std::pair<int, std::string> names[] = {
        {1, family}, {2, style}, {4, family + " " + style}, {6, postscript}};
    std::string table, strings;
    Put(table, 0, 2);
    Put(table, 4, 2);
    Put(table, 6 + 12 * 4, 2);
    for (const auto& [id, text] : names) {
        const std::string s = Utf16Be(text);
        for (uint32_t v : {3u, 1u, 0x409u, uint32_t(id), uint32_t(s.size()), uint32_t(strings.size())}) Put(table, v, 2);
        strings += s;
    }
    return table + strings;
}

}  // namespace sfnt

// The font file (TrueType or OpenType) with a new name table: family, style, full name.
inline std::string RenameFont(const std::string& font, const std::string& family, const std::string& style)
{
    std::vector<sfnt::Table> tables = sfnt::ReadTables(font);
    for (sfnt::Table& t : tables)
        if (t.tag == "name") t.data = sfnt::NameTable(family, style);
    return sfnt::WriteTables(font.substr(0, 4), tables);
}

// The font file with its Unicode character maps relabelled as the symbol encoding: every
// Unicode map (platform 0, and Windows BMP or full) becomes Windows symbol (3, 0).
inline std::string MakeSymbolFont(const std::string& font)
{
    std::vector<sfnt::Table> tables = sfnt::ReadTables(font);
    for (sfnt::Table& t : tables) {
        if (t.tag != "cmap") continue;
        const uint32_t count = sfnt::Get(t.data, 2, 2);
        for (uint32_t i = 0; i < count; ++i) {
            const size_t rec = 4 + 8 * i;
            const uint32_t platform = sfnt::Get(t.data, rec, 2), encoding = sfnt::Get(t.data, rec + 2, 2);
            if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) {
                t.data[rec] = 0, t.data[rec + 1] = 3;
                t.data[rec + 2] = 0, t.data[rec + 3] = 0;
            }
        }
    }
    return sfnt::WriteTables(font.substr(0, 4), tables);
}
