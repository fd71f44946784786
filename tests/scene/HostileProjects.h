// Project files of millions of equal objects, honestly packed, made in moments: the payloads of
// a document of one and of two copies of an object show where the count of objects lies and
// the bytes of one object's record, which are then repeated (see support/HostileFiles.h).
#pragma once

#include "imaging/PackedFile.h"
#include "scene/PqScene.h"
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

// A packed project of n copies of what make makes, its header claiming the payload's length
// (a gigabyte for five million shapes).
inline std::vector<uint8_t> ProjectOfCopies(const std::function<std::unique_ptr<PqObj>()>& make, uint32_t n,
                                            const std::string& scratch)
{
    PqScene one, two;
    one.objs.push_back(make());
    two.objs.push_back(make());
    two.objs.push_back(make());
    const std::vector<uint8_t> p1 = ProjectPayload(one, scratch), p2 = ProjectPayload(two, scratch);
    if (p1.empty() || p2.size() <= p1.size()) return {};
    // The first byte where the two differ is the low byte of the count of objects.
    const size_t at = size_t(std::mismatch(p1.begin(), p1.end(), p2.begin()).first - p1.begin());
    const size_t record = p2.size() - p1.size();
    std::vector<uint8_t> head(p1.begin(), p1.begin() + at + 4);
    for (int i = 0; i < 4; i++) head[at + i] = static_cast<uint8_t>(n >> (8 * i));
    const std::vector<uint8_t> copy(p2.begin() + at + 4, p2.begin() + at + 4 + record);
    constexpr uint32_t kPerPiece = 5000;
    std::vector<uint8_t> many;
    for (uint32_t i = 0; i < kPerPiece; i++) many.insert(many.end(), copy.begin(), copy.end());
    const std::vector<uint8_t> tail(p1.begin() + at + 4 + record, p1.end());
    const uint64_t len = head.size() + uint64_t(record) * n + tail.size();
    return PackedRepeats(PackKinds::Project, static_cast<uint32_t>(len),
                         {{head, 1}, {many, n / kPerPiece}, {copy, n % kPerPiece}, {tail, 1}});
}
