// Importing a picture file as a picture object of the document.
#pragma once

#include "platform/Result.h"

#include <string>

class PqScene;

// One edit of the document: loads the file into the image store (an unchanged file already
// there is shared) and appends a picture object on top, unselected, named after the file's
// title. A file that can't be read as a picture fails with "File couldn't be loaded: " and
// the path, and the reason, and leaves the document unchanged.
Outcome ImportPicture(PqScene& scene, const std::string& path);
