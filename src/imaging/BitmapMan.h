// The image store: every picture of the open documents, the undo history and the style
// library, kept once with its pyramid (MipImage) and named by a text id that picture objects
// refer to. Pixels added as an image get "R<random>T<milliseconds>"; a picture file gets
// "<path>,<birth time>,<modification time>,<size>" (seconds since 1970, the birth time 0
// where the file system keeps none), so a file changed on disk becomes a new entry. Ids are
// compared as whole strings, never parsed.
//
// The store writes the entries a document uses as one section of its file (version, count,
// entry records) and drops entries that nothing uses any more.
#pragma once

#include "imaging/MipImage.h"
#include "platform/Result.h"
#include "platform/Str.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class Archive;
class SImage;

class BitmapMan {
public:
    static constexpr int32_t kVersion = 1;

    BitmapMan() = default;
    BitmapMan(const BitmapMan&) = delete;
    BitmapMan& operator=(const BitmapMan&) = delete;

    // A new entry holding a copy of img under a new random id; empty when img is empty.
    std::string AddImage(const SImage& img);
    // Sets id to the id of the picture file at path. An entry with that id is reused;
    // otherwise the file is read as a picture and added. A file that cannot be examined or
    // read as a picture fails with the reader's message and reason; nothing is added then.
    Outcome AddFile(const std::string& path, std::string& id);
    // The level image of the entry with this id for *scale (see MipImage::GetLevel), level 0
    // when scale is null, or null for an unknown id.
    SImage* GetBitmap(const char* id, float* scale);
    bool Has(const std::string& id) const { return Find(id) != nullptr; }

    // Writes the section with the entries named in ids, in that order. Every id must name
    // exactly one entry (a traced check); otherwise nothing is written and the result is 0.
    int Write(Archive& ar, const StrArray& ids) const;
    // Reads a section, appending each entry whose id is not yet in the store (a known id keeps
    // the existing entry). 0 for a newer version, a negative count or a refused entry record
    // (the entries appended before it stay). The archive's own errors propagate.
    int Read(Archive& ar);
    // Deletes, in list order, every entry whose id is in neither list; returns the bytes of
    // the entries in ub2 but not in fb (what only the undo history holds).
    uint64_t FreeBitmaps(const StrArray& ub2, const StrArray& fb);

    int GetCount() const { return static_cast<int>(list_.size()); }
    const MipImage& GetAt(int i) const { return *list_.at(static_cast<size_t>(i)); }

private:
    const MipImage* Find(const std::string& id) const;
    std::string NewRandomId() const;
    // Appends an entry built from img0 (taking its pixels when it is given away); the id, or
    // empty when the pyramid could not be built.
    std::string Append(const SImage& img0, const std::string& id);
    std::string Append(SImage&& img0, const std::string& id);
    void Keep(std::unique_ptr<MipImage> e);

    std::vector<std::unique_ptr<MipImage>> list_;
    // Every entry of list_ by its id: look-ups stay fast in documents of many pictures.
    std::unordered_map<std::string, MipImage*> index_;
};
