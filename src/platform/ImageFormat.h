// The picture formats the program knows, in one table: the save dialog's filter lists the
// named rows in this order, and every route that picks a reader or a writer by a path's
// extension asks here, so a file the dialog offers is one the writer takes.
#pragma once

#include <string>

enum class ImageKind { None, Png, Jpeg, Webp, Svg };

struct ImageFormat {
    ImageKind kind;
    const char* filterName;  // the save dialog's row; null for a second spelling of a type
    const char* ext;         // without the dot, lower case
};

inline constexpr ImageFormat kImageFormats[] = {
    {ImageKind::Png, "PNG Image (*.png)", "png"},
    {ImageKind::Jpeg, "JPEG Image (*.jpg)", "jpg"},
    {ImageKind::Webp, "WebP Lossless Image (*.webp)", "webp"},
    {ImageKind::Svg, "SVG Vector Image (*.svg)", "svg"},
    {ImageKind::Jpeg, nullptr, "jpeg"},
};
// The first rows are the raster types, the ones a print export offers.
inline constexpr int kRasterFormats = 3;
// The rows with a name in the save dialog.
inline constexpr int kNamedFormats = 4;

// The kind the path's extension names (in any case), None for anything else.
ImageKind ImageKindOf(const std::string& path);
