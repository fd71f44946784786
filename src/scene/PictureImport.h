// Importing a picture file as a picture object of the document.
#pragma once

#include <string>

class PqScene;

// One edit of the document: loads the file into the image store (an unchanged file already
// there is shared) and appends a picture object on top, unselected, named after the file's
// title. A file that can't be read as a picture is reported ("File couldn't be loaded: " and
// the path) and leaves the document unchanged. 1 on success, else 0.
int ImportPicture(PqScene& scene, const std::string& path);
