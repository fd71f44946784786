// Copy and Paste of objects through the clipboard. Copy offers two formats at once: the
// private format carrying the objects as a packed document payload, and a flattened picture
// of them for other programs. Paste prefers the private format and falls back to a picture,
// which becomes a picture object.
#pragma once

#include "platform/Result.h"

class PqScene;
class PqSceneHolder;
class PqGroup;

// The name of the private format.
inline constexpr const char* kClipFormatName = "QRX-TZV";
// The picture beside the private data is left out for larger canvases.
inline constexpr int kClipMaxPictureSide = 8192;

// 1 when the clipboard offers the private format or a picture.
int CanPaste();
// Copies the selected top-level objects, or the whole document when nothing is selected.
// A copy that fails says so ("Scene copy error", or "The document is too large" for more
// objects than Paste takes); a clipboard that can't be reached ends it
// without a word (Stopped). Either way the clipboard keeps what it held.
Outcome CopyToClipboard(PqScene& scene);
// Pastes into scene: the objects of the private data on top and selected, the previous
// selection cleared; or a picture object named "image from clipboard". Damaged data fails
// with "Invalid clipboard data", data of more objects than a document holds with "The
// document is too large", and either changes nothing; a clipboard that can't be reached is
// Stopped. A clipboard with nothing to paste is Done and changes nothing. Pasted texts drawn
// only in part are pasted whole, and the done result says so (CutTexts.h).
Outcome PasteFromClipboard(PqScene& scene);
// Appends copies of the holder's objects to scene, selected, after deselecting everything
// in scene.
void PasteInto(PqSceneHolder& holder, PqGroup& scene);
