// The style library: the user's named styles. Each entry is a shape whose effect records are
// the style and whose object name is the style's name. Entry 0 is the page of the recent
// styles and solid colours; it always exists and cannot be removed.
//
// The file is read from the user's copy when there is one, else from the program folder, and
// always written to the user's folder. A library that failed to load is never written back,
// so a damaged file stays as it was for the user to recover.
//
// Two running copies share the file: a save reads it again under a lock on its folder and
// merges, so the styles the other copy added or deleted since this one last read or wrote
// the file stay added or deleted, and so do this copy's own.
#pragma once

#include "platform/Result.h"
#include "scene/PqGroup.h"

#include <cstdint>
#include <string>
#include <vector>

class StrArray;

class PqStyleLib : public PqGroup {
public:
    static constexpr uint32_t kMagic = 0xA934B209u;
    static constexpr int32_t kVersion = 1;
    static constexpr const char* kFileName = "\\data\\style.dat";
    static constexpr const char* kRecentName = "Last Styles & Solid";
    // Side of the rounded square that the samples are drawn on.
    static constexpr float kSampleSide = 1000.0f;
    static constexpr float kSampleCorner = 500.0f;

    PqStyleLib() = default;
    ~PqStyleLib() override;

    // A failure says so with its reason; a save after a failed load is refused, saying why.
    Outcome LoadLib();
    Outcome SaveLib();
    // The same on a given file (the data tool builds the built-in library with them).
    Outcome LoadFrom(const std::string& path);
    Outcome SaveTo(const std::string& path);
    // Takes in what another copy of the program saved since this copy last read or wrote
    // the file, keeping this copy's own changes. True when the entries changed.
    bool ReloadIfChanged();
    // 1 while the last load failed: saving is refused until a load succeeds.
    int LoadFailed() const { return loadfailed; }

    void GetNames(StrArray& names) const;
    // A new sample for the tile at (row, col) of a page of rows x cols tiles showing entry
    // ns, or null when ns is not an entry.
    std::unique_ptr<PqObj> MakeItem(int ns, int row, int col, int rows, int cols);
    // Draws the sample at pos, size pixels wide. Returns 1.
    int DrawItem(SImage& img, Point pos, PqObj* item, int size);
    // Appends the style of the document's one selected shape or text, named name. Returns 1.
    int AddStyle(const std::string& name);
    // Deletes entry n (0 < n < count). Returns 1.
    int RemoveStyle(int n);

private:
    // Which version of a file this copy saw: a rewrite gives a new inode, and the time and
    // size tell a file written in place.
    struct FileStamp {
        uint64_t dev = 0, ino = 0;
        int64_t size = -1, mtimeNs = 0;
        bool operator==(const FileStamp&) const = default;
    };
    using Records = std::vector<std::vector<uint8_t>>;

    static FileStamp StampOf(const std::string& path);
    // The stored bytes of every entry but the first, which tell one style from another.
    Records RecordsOf();
    // Replaces the entries with those of the file at path, less what this copy deleted
    // since it last synced, plus what it added.
    void MergeWithFile(const std::string& path);
    void NoteSynced(const std::string& path);
    int LoadPayload(const std::string& path);
    // Entry 0 after any load: named for its page, created when the file gave none.
    void FixEntry0();
    void VaryColors(PqObj* x, int row, int col, int rows, int cols) const;
    void FillRecentTile(PqObj* x, int row, int col, int rows, int cols) const;

    int loadfailed = 0;
    Records synced_;          // the entries as the file held them when last read or written
    std::string syncedPath_;
    FileStamp syncedStamp_;
};
