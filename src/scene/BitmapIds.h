// The picture ids a tree of scene objects uses: what a file's picture section must hold and
// what the image store must keep.
#pragma once

class PqObj;
class StrArray;

// Appends the id of every picture in the tree (child groups searched as they come) unless an
// equal id is already listed. A picture without an id is left out: it has no image to keep.
void GetBitmapIds(const PqObj& root, StrArray& ids);
