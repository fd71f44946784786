#include "scene/StBase.h"

PqScene* StBase::gscene = nullptr;
