// The process-wide objects of the scene layer.
#pragma once

class BitmapMan;
class PqScene;
class PqStyleLib;
class ShapeLib;

struct StBase {
    static PqScene* gscene;  // the document; created and deleted by the application object
    static BitmapMan bitman;  // every picture of the documents, the undo history and the styles
    static PqStyleLib stlib;  // the user's styles; emptied by the application at exit
    static ShapeLib slib;     // the ready-made shapes; read and emptied by the font table
};
