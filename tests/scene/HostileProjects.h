// Project files of millions of equal objects, honestly packed, made in moments: the payloads of
// a document of one and of two copies of an object show where the count of objects lies and
// the bytes of one object's record, which are then repeated (see support/HostileFiles.h). The
// same goes for the records of the oldest layout, clipboard blocks and template collections.
#pragma once

#include "imaging/PackedFile.h"
#include "platform/Archive.h"
#include "scene/PqScene.h"
#include "scene/TemplateFile.h"
#include "support/HostileFiles.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The payload of the project file of doc, written to scratch (a file path to use).
inline std::vector<uint8_t> ProjectPayload(PqScene& doc, const std::string& scratch)
{
    std::vector<uint8_t> payload;
    if (!doc.Write(scratch) || !UnpackFileBuffer(scratch, PackKinds::Project, payload)) return {};
    return payload;
}

// A payload of copies of one record, from the payloads of one copy and of two: the head up to
// the first record (the count of records and any header words after it), the bytes of one
// record, and what follows the records.
struct CopiesLayout {
    std::vector<uint8_t> head, copy, tail;
    size_t countAt = 0;  // where in head the count lies
};

inline CopiesLayout LayoutOfCopies(const std::vector<uint8_t>& p1, const std::vector<uint8_t>& p2)
{
    CopiesLayout l;
    if (p1.empty() || p2.size() <= p1.size()) return l;
    // The first byte where the two differ is the low byte of the count.
    l.countAt = size_t(std::mismatch(p1.begin(), p1.end(), p2.begin()).first - p1.begin());
    const size_t record = p2.size() - p1.size();
    if (l.countAt + 4 + record > p1.size()) return l;
    // p1 is head, record, tail and p2 head, record, record, tail: both end in the record and
    // the tail. Where the head's last bytes equal the record's, the boundary may lie earlier
    // (the record then read rotated, which repeats into the same payload), though never
    // before the end of the count.
    const size_t most = p1.size() - l.countAt - 4;
    size_t common = 0;
    while (common < most && p1[p1.size() - 1 - common] == p2[p2.size() - 1 - common]) common++;
    const size_t start = p1.size() - common;
    if (common < record) return l;
    l.head.assign(p1.begin(), p1.begin() + start);
    l.copy.assign(p1.begin() + start, p1.begin() + start + record);
    l.tail.assign(p1.begin() + start + record, p1.end());
    return l;
}

// The most copies whose payload stays within the kind's limit.
inline uint32_t MostCopies(const CopiesLayout& l, PackKind kind)
{
    return static_cast<uint32_t>((kind.limit - l.head.size() - l.tail.size()) / l.copy.size());
}

// The packed block of n copies, honestly claiming the payload's length, made in moments
// whatever that length is. Empty when the layout is.
inline std::vector<uint8_t> PackedCopies(CopiesLayout l, uint32_t n, PackKind kind)
{
    if (l.copy.empty()) return {};
    for (int i = 0; i < 4; i++) l.head[l.countAt + i] = static_cast<uint8_t>(n >> (8 * i));
    constexpr uint32_t kPerPiece = 5000;
    std::vector<uint8_t> many;
    for (uint32_t i = 0; i < kPerPiece; i++) many.insert(many.end(), l.copy.begin(), l.copy.end());
    const uint64_t len = l.head.size() + uint64_t(l.copy.size()) * n + l.tail.size();
    return PackedRepeats(kind, static_cast<uint32_t>(len),
                         {{l.head, 1}, {many, n / kPerPiece}, {l.copy, n % kPerPiece}, {l.tail, 1}});
}

// The same layout inside a template collection of one template: the collection's head before
// the project payload, the template's mark after it.
inline CopiesLayout InTemplateCollection(CopiesLayout l)
{
    MemFile mf;
    Archive ar(mf, Archive::Store);
    ar << TemplateFile::kMagic << TemplateFile::kVersion << int32_t(1);
    std::vector<uint8_t> head = mf.Detach();
    l.countAt += head.size();
    head.insert(head.end(), l.head.begin(), l.head.end());
    l.head = std::move(head);
    const std::vector<uint8_t> mark = {1, 0, 0, 0};
    l.tail.insert(l.tail.end(), mark.begin(), mark.end());
    return l;
}

// The layout of a project payload of copies of what make makes.
inline CopiesLayout ProjectCopies(const std::function<std::unique_ptr<PqObj>()>& make, const std::string& scratch)
{
    PqScene one, two;
    one.objs.push_back(make());
    two.objs.push_back(make());
    two.objs.push_back(make());
    return LayoutOfCopies(ProjectPayload(one, scratch), ProjectPayload(two, scratch));
}

// A packed project of n copies of what make makes, its header claiming the payload's length
// (a gigabyte for five million shapes).
inline std::vector<uint8_t> ProjectOfCopies(const std::function<std::unique_ptr<PqObj>()>& make, uint32_t n,
                                            const std::string& scratch)
{
    return PackedCopies(ProjectCopies(make, scratch), n, PackKinds::Project);
}
