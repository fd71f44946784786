// Makes scene objects by type code: -1 group, 0 text, 1 shape, 2 picture.
#pragma once

#include <memory>

class PqObj;

using ObjMaker = std::unique_ptr<PqObj> (*)();

// A new object of the code's class with its defaults, or null for a code with no class.
std::unique_ptr<PqObj> NewSceneObj(int type);
// Replaces the maker of one code and returns the previous one; tests stand in their own
// objects this way.
ObjMaker SetObjMaker(int type, ObjMaker make);
