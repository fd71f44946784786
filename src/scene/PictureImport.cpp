#include "scene/PictureImport.h"

#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "scene/PqBitmap.h"
#include "scene/PqScene.h"
#include "scene/StBase.h"
#include "scene/SceneEdit.h"

int ImportPicture(PqScene& scene, const std::string& path)
{
    // The step comes first: taking it frees the pictures nothing uses, as the new one would be.
    SceneEdit edit(scene);
    const std::string id = StBase::bitman.AddFile(path);
    if (id.empty()) {
        ShowMessage("File couldn't be loaded: " + path, MsgOk);
        return 0;
    }
    PqObj* o = scene.CreateObj(PQO_BITMAP);
    if (!o)
        return 0;
    static_cast<PqBitmap*>(o)->SetBitmap(id, FileTitle(path));
    return 1;
}
