// The writer of the old project layouts (versions 0 to 9), for fixtures only: the program
// never writes them.
#pragma once

#include "imaging/PqOutline.h"
#include "platform/Archive.h"
#include "scene/OldObjReader.h"
#include "scene/PqSceneHolder.h"

#include <json/json.h>

#include <sstream>
#include <string>
#include <vector>

// The fields pick the branches WriteOldRecord takes: outer decides between float and int32
// positions, base between float and int32 sizes and among the font forms. Neither field is tied to
// the version passed to OldPayload.
struct OldRecord {
    int outer = 1, base = 3;
    int objtype = 1;
    std::string text = "shape";
    std::string font = "Arial Bold";
    bool outline = true;
    float posx = 100, posy = 50, width = 40, height = 20;
    int32_t fontcount = -1;  // version 0: a count other than the name's length, no bytes
};

inline void WriteOldRecord(Archive& ar, const OldRecord& r)
{
    ar << int32_t(r.outer) << int32_t(r.base) << int32_t(r.outline ? kOldOutlineKind : 0) << r.text << 1.0f;
    // With base below 3, the float sizes are truncated, so a height of 20.0f is written as the
    // int32 20.
    if (r.base >= 3) ar << r.height << r.width;
    else ar << int32_t(r.height) << int32_t(r.width);
    ar << 0.0f << 0.0f << int32_t(0) << int32_t(0) << int32_t(0) << int32_t(0);  // spacing .. rotated
    ar << Vec3(10, 20, 30);                                                     // color
    ar << int32_t(1) << int32_t(0) << int32_t(8) << 0.5f << 2.0f << Vec3(1, 2, 3);  // stroke on
    ar << int32_t(45) << int32_t(3) << 0.7f << Vec3(4, 5, 6);
    ar << int32_t(0) << int32_t(0) << Vec3() << Vec3() << 1.0f << 1.0f;
    if (r.base >= 1) {
        ar << r.font;
    } else if (r.fontcount >= 0) {
        ar << r.fontcount;
    } else {
        // Each byte of the name is raised by its index, wrapping at 256. For "Arial Bold", 'A' at
        // index 0 stays 0x41 and 'r' at index 1 becomes 0x73.
        ar << int32_t(r.font.size());
        for (size_t i = 0; i < r.font.size(); i++) ar << static_cast<uint8_t>(r.font[i] + i);
    }
    if (r.base >= 2) ar << int32_t(0);
    // The outline data follows only when the kind word written before the text was
    // kOldOutlineKind.
    if (r.outline) {
        PqOutline ol;
        Json::Value points;
        // Three points are parsed from JSON and written with PqOutline's own Write.
        std::istringstream("[[0,0,0],[1,64,0],[1,0,64]]") >> points;
        ol.LoadJson(points);
        ol.Write(ar);
    }
    ar << std::string("ref");
    // With outer at 1 or more, the position goes out as floats with two zero floats after it.
    // Otherwise it goes out as truncated int32 values.
    if (r.outer >= 1) ar << r.posx << r.posy << 0.0f << 0.0f;
    else ar << int32_t(r.posx) << int32_t(r.posy) << int32_t(0) << int32_t(0);
    ar << int32_t(r.objtype);
}

inline std::vector<uint8_t> OldPayload(int version, const std::vector<OldRecord>& recs)
{
    MemFile mf;
    Archive ar(mf, Archive::Store);
    // The record count comes from recs, so an empty vector writes 0 and no records.
    ar << PqSceneHolder::kMagic << int32_t(version) << Vec3(1, 2, 200) << int32_t(recs.size()) << int32_t(0);
    if (version >= 2) ar << int32_t(1) << int32_t(320) << int32_t(240);
    // Version 4 and above add two words and a float. Version 2 and above have already added 1, 320
    // and 240.
    if (version >= 4) ar << int32_t(0) << int32_t(0) << 0.0f;
    for (const OldRecord& r : recs) WriteOldRecord(ar, r);
    return mf.Detach();
}
