#include "scene/StBase.h"

PqScene* StBase::gscene = nullptr;
BitmapMan StBase::bitman;
