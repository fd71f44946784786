// A collection of templates: one category's file held in memory as an ordered list. Every
// change the template view makes is saved at once.
//
// A path beginning with a backslash is a program file name ("\tmpf\abc.dat"): it is read from
// the user's copy when there is one, else from the program folder, and always written to the
// user's folder. Any other path is read and written as it is. A collection whose file exists
// but failed to load is never saved, so a damaged file loses nothing more.
#pragma once

#include "platform/Result.h"
#include "scene/OwnedList.h"
#include "scene/TmpScene.h"

#include <string>
#include <vector>

class TemplateFile {
public:
    static constexpr uint32_t kMagic = 0xF039A2B4u;
    static constexpr int32_t kVersion = 2;

    // Reorder operations.
    enum Op { kFirst = 1, kLast, kUp, kDown, kUp10, kDown10, kUnmark, kMark };

    TemplateFile() = default;
    TemplateFile(const TemplateFile&) = delete;
    TemplateFile& operator=(const TemplateFile&) = delete;

    // The program file name of a category's collection.
    static std::string CodeName(const std::string& code);

    // A failure says so (the templates read before it stay).
    Outcome Load(const std::string& name);
    // Writes the collection; a failure leaves the previous file. A collection holding a
    // template that the reader would refuse is not written.
    Outcome Save();
    void Clear();
    // Moves template n or sets its flag (see Op); saves in every case.
    Outcome Reorder(int n, int op);
    // Moves template n to the front of the collection of code (nullptr: deletes it). The
    // destination is written before the template leaves this collection.
    Outcome MoveScene(int n, const char* code);
    // Loads the collection of code into this object and puts a copy of holder first. A holder
    // of more objects than a template may hold is refused ("The document is too large") before
    // anything is loaded or written.
    Outcome AddScene(const PqSceneHolder& holder, const std::string& code);
    // Makes the collection at name from every project file that pattern matches, a folder
    // followed by a file-name pattern ("art/*.json"), in name order; then clears this object.
    // A file that doesn't read is left out; the result holds what each such failure (and a
    // failed save) says.
    std::vector<std::string> ImportFolder(const std::string& pattern, const std::string& name);

    int Count() const { return static_cast<int>(scenes.size()); }
    int LoadFailed() const { return loadfailed; }

    std::string path;
    OwnedList<TmpScene> scenes;

private:
    int LoadPayload(const std::string& file);
    // true when the file was written.
    Outcome Write();

    int loadfailed = 0;
};
