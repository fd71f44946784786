// The process-wide objects of the scene layer.
#pragma once

#include "imaging/BitmapMan.h"

class PqScene;

struct StBase {
    static PqScene* gscene;  // the document; created and deleted by the application object
    static BitmapMan bitman;  // every picture of the documents, the undo history and the styles
};
