#include "scene/PictureImport.h"

#include "imaging/BitmapMan.h"
#include "platform/FileSystem.h"
#include "scene/PqBitmap.h"
#include "scene/PqScene.h"
#include "scene/StBase.h"
#include "scene/SceneEdit.h"

Outcome ImportPicture(PqScene& scene, const std::string& path)
{
    // The step comes first: taking it frees the pictures nothing uses, as the new one would be.
    SceneEdit edit(scene);
    std::string id;
    const Outcome loaded = StBase::bitman.AddFile(path, id);
    // The reader's own message names the step that failed; the import says what the user
    // asked for, with the reader's reason under it.
    if (!loaded) return Outcome::Failed("File couldn't be loaded: " + path, loaded.reason);
    PqObj* o = scene.CreateObj(PQO_BITMAP);
    // A traced failure, which has been reported.
    if (!o) return Outcome::Stopped();
    static_cast<PqBitmap*>(o)->SetBitmap(id, FileTitle(path));
    return Outcome::Done();
}
