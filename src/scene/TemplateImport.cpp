// A collection made from a folder of project files.
#include "scene/TemplateFile.h"

#include "imaging/Veri.h"
#include "platform/FileSystem.h"
#include "scene/PqScene.h"

#include <fnmatch.h>

void TemplateFile::ImportFolder(const std::string& pattern, const std::string& name)
{
    const std::string folder = FolderOf(pattern).empty() ? "." : FolderOf(pattern);
    const std::string filePattern = FileName(pattern);
    Clear();
    loadfailed = 0;
    for (const std::string& title : ListFiles(folder)) {
        if (fnmatch(filePattern.c_str(), title.c_str(), 0) != 0) continue;
        const std::string file = JoinPath(folder, title);
        PqScene scene;
        if (!VERI_T("scene.Read(finder.GetFilePath())", scene.Read(file))) continue;
        auto s = std::make_unique<TmpScene>();
        scene.CopyScene(s.get());
        s->marked = 1;
        scenes.push_back(std::move(s));
    }
    path = name;
    Save();
    Clear();
}
