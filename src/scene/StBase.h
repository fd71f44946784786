// The process-wide objects of the scene layer.
#pragma once

class PqScene;

struct StBase {
    static PqScene* gscene;  // the document; created and deleted by the application object
};
