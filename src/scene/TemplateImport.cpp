// A collection made from a folder of project files.
#include "scene/TemplateFile.h"

#include "platform/FileSystem.h"
#include "scene/PqScene.h"

#include <fnmatch.h>

std::vector<std::string> TemplateFile::ImportFolder(const std::string& pattern, const std::string& name)
{
    // A pattern without a folder part ("*.json") lists the current folder.
    const std::string folder = FolderOf(pattern).empty() ? "." : FolderOf(pattern);
    const std::string filePattern = FileName(pattern);
    Clear();
    // Reset so that Save below writes even when this object last held a collection that failed to
    // load, which Write would refuse.
    loadfailed = 0;
    std::vector<std::string> skipped;
    for (const std::string& title : ListFiles(folder)) {
        // fnmatch returns nonzero for a name the file-name pattern doesn't match.
        if (fnmatch(filePattern.c_str(), title.c_str(), 0) != 0) continue;
        const std::string file = JoinPath(folder, title);
        PqScene scene;
        const Outcome read = scene.Read(file);
        if (!read) {
            skipped.push_back(read.Text());
            continue;
        }
        auto s = std::make_unique<TmpScene>();
        scene.CopyScene(s.get());
        // Every imported template starts marked.
        s->marked = 1;
        scenes.push_back(std::move(s));
    }
    path = name;
    const Outcome saved = Save();
    if (!saved) skipped.push_back(saved.Text());
    // The collection now lives only in its file; this object is left empty.
    Clear();
    return skipped;
}
