// One picture of the image store with its pyramid of reduced copies: level 0 is the picture,
// possibly inside a transparent margin of at most about a tenth of each side that makes both
// sides multiples of 2^d, and each of the d levels below it has exactly half the width and
// height of the one before. Drawing a picture small thus resamples a copy near the needed
// size, and every reduction averages whole 2 by 2 blocks.
#pragma once

#include "imaging/SImage.h"

#include <cstdint>
#include <string>

class Archive;

class MipImage {
public:
    static constexpr int kMaxLevels = 16;
    static constexpr int32_t kVersion = 1;

    SImage img[kMaxLevels];
    std::string id;
    int imgs = 0;  // levels in use; 0 until the pyramid is built

    MipImage() = default;
    MipImage(const MipImage&) = delete;
    MipImage& operator=(const MipImage&) = delete;

    // Sets the id and builds the pyramid from img0 (a traced call). 0 when img0 is empty.
    int Set(const SImage& img0, const std::string& id);
    int Set(SImage&& img0, const std::string& id);
    // Builds the pyramid from img0, replacing any earlier one. An empty img0 is refused (0, no
    // levels); a failed allocation is reported and leaves no levels either. Given the picture
    // to keep, its own buffer becomes level 0 (grown for the margin), so that a large photo is
    // not held twice while its pyramid is built; img0 is left empty then, also on failure.
    int CreateMips(const SImage& img0);
    int CreateMips(SImage&& img0);
    // Null unless id_ is this entry's id. With scale null: level 0. Otherwise the first level
    // whose factor f (1, 1/2, 1/4, ...) has *scale >= 0.7·f, or the last level; *scale becomes
    // f, and the caller draws the level scaled by (requested scale) / f.
    SImage* GetLevel(const char* id_, float* scale);
    // Bytes of all levels in use.
    int64_t GetMemSize() const;
    std::string GetId() const { return id; }

    // The entry record: version, id, level 0 as the raster image record. Write writes only
    // when id_ is this entry's id (then 1, else 0 and nothing written). Read expects a fresh
    // entry and rebuilds the reduced levels; 0 for a newer version or a refused picture
    // record. The archive's own errors propagate.
    int Write(Archive& ar, const std::string& id_) const;
    int Read(Archive& ar);

private:
    void FreeLevels();
    // The reduced levels below level 0, which holds the picture with its margin.
    int BuildLevels(int halvings);
    // The number of halvings whose margins stay within about a tenth of each side.
    static int ChooseHalvings(int w, int h);
};
