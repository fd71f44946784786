/*
 * Defines the scene layer's process-wide document pointer and picture manager.
 */
#include "scene/StBase.h"

#include "imaging/BitmapMan.h"

PqScene* StBase::gscene = nullptr;
BitmapMan StBase::bitman;
