/*
 * Maps a path's extension to its kind by scanning kImageFormats in table order.
 */
#include "platform/ImageFormat.h"

#include "platform/Str.h"

ImageKind ImageKindOf(const std::string& path)
{
    const std::string ext = ExtensionOf(path);
    for (const ImageFormat& f : kImageFormats)
        if (ext == f.ext) return f.kind;
    return ImageKind::None;
}
