// What the canvas draws over the objects: the selection frames and the caret.
#include "scene/PqScene.h"

void PqScene::DrawOverlay(SImage&, int)
{
}
