#include "scene/ClipFormat.h"

#include "imaging/BitmapMan.h"
#include "imaging/PackedFile.h"
#include "imaging/PackedStream.h"
#include "imaging/SImage.h"
#include "imaging/Veri.h"
#include "platform/Archive.h"
#include "platform/Clipboard.h"
#include "platform/FileError.h"
#include "platform/MemFile.h"
#include "scene/CutTexts.h"
#include "scene/PqBitmap.h"
#include "scene/PqScene.h"
#include "scene/StBase.h"

#include <memory>
#include <new>
#include <optional>

namespace {

constexpr const char* kInvalidData = "Invalid clipboard data";
// As projects and templates say it: whole data, of more objects than a document holds.
constexpr const char* kTooLarge = "The document is too large";
constexpr const char* kCopyError = "Scene copy error";
constexpr const char* kPastedPictureName = "image from clipboard";

// What Copy puts on the clipboard: the selection in a fresh document with default header
// fields, or the whole document with its header.
std::unique_ptr<PqSceneHolder> HolderForCopy(const PqScene& scene)
{
    auto holder = std::make_unique<PqSceneHolder>();
    if (scene.SelCount() > 0)
        scene.CopySelectedTo(holder.get());
    else
        scene.CopyScene(holder.get());
    return holder;
}

// The holder drawn at scale 1 over its canvas and flattened onto its background; nothing
// for an empty canvas, one beyond the size limit or one that can't be allocated.
std::optional<PixelBuffer> Picture(PqSceneHolder& holder)
{
    const Rect r = holder.GetExportRect(1.0f);
    const int iw = r.Width(), ih = r.Height();
    if (iw <= 0 || ih <= 0 || iw > kClipMaxPictureSide || ih > kClipMaxPictureSide)
        return std::nullopt;
    SImage img;
    if (!img.Create(iw, ih))
        return std::nullopt;
    VERI_EC_T("scene.ExportRender(img,-bb.TopLeft())", holder.ExportRender(img, Point(-r.left, -r.top)));
    img.Flatten(RgbFromHsl(holder.bgcolor));
    PixelBuffer pb;
    if (!img.ToPixelBuffer(pb))
        return std::nullopt;
    return pb;
}

// The packed private block of the holder; throws FileError or ArchiveError.
std::vector<uint8_t> PackHolder(PqSceneHolder& holder)
{
    MemFile mf;
    Archive ar(mf, Archive::Store);
    if (!holder.Store(ar))
        throw FileError(FileError::Generic, kClipFormatName, "document could not be stored");
    const std::vector<uint8_t> payload = mf.Detach();
    return PackBuffer(payload.data(), payload.size(), PackKinds::Clipboard);
}

// Decodes a private block into holder: nullptr, or why it was refused.
const char* UnpackHolder(std::vector<uint8_t> block, PqSceneHolder& holder)
{
    // Unpacked as it is read, so that a block refused by its header or its count of objects
    // is refused before the rest is unpacked.
    PackedStream stream;
    if (block.empty() || !stream.Open(std::move(block), PackKinds::Clipboard)) return kInvalidData;
    try {
        MemFile mf(stream);
        Archive ar(mf, Archive::Load);
        return holder.Load(ar) != 0 && stream.Whole() ? nullptr : kInvalidData;
    } catch (const FileError&) {
    } catch (const ArchiveError& e) {
        if (e.cause() == ArchiveError::TooLarge) return kTooLarge;
    } catch (const std::bad_alloc&) {
    }
    return kInvalidData;
}

Outcome PastePrivate(PqScene& scene)
{
    std::optional<std::vector<uint8_t>> block = Clipboard().Data(kClipFormatName);
    if (!block) return Outcome::Failed(kInvalidData);
    PqSceneHolder holder;
    if (const char* refused = UnpackHolder(std::move(*block), holder)) return Outcome::Failed(refused);
    const std::string cut = CutTextsNotice(holder);
    PasteInto(holder, scene);
    return cut.empty() ? Outcome::Done() : Outcome::Noted(cut);
}

Outcome PastePicture(PqScene& scene)
{
    std::optional<PixelBuffer> pb = Clipboard().Image();
    SImage img;
    // A picture from another program carries real alpha: it comes in as Import takes it.
    if (!pb || !img.FromStraightPixels(*pb)) return Outcome::Failed(kInvalidData);
    const std::string id = StBase::bitman.AddImage(img);
    if (id.empty()) return Outcome::Failed(kInvalidData);
    scene.InvalidateView();
    if (PqObj* o = scene.CreateObj(PQO_BITMAP))
        static_cast<PqBitmap*>(o)->SetBitmap(id, kPastedPictureName);
    return Outcome::Done();
}

}  // namespace

int CanPaste()
{
    std::optional<ClipFormats> formats = Clipboard().Formats();
    return formats && (formats->image || formats->HasData(kClipFormatName)) ? 1 : 0;
}

Outcome CopyToClipboard(PqScene& scene)
{
    std::unique_ptr<PqSceneHolder> holder = HolderForCopy(scene);
    ClipContent content;
    try {
        // What Paste would refuse is not put on the clipboard, nor drawn for it.
        holder->CheckReadable();
        content.data[kClipFormatName] = PackHolder(*holder);
    } catch (const FileError&) {
        return Outcome::Failed(kCopyError);
    } catch (const ArchiveError& e) {
        return Outcome::Failed(e.cause() == ArchiveError::TooLarge ? kTooLarge : kCopyError);
    }
    content.image = Picture(*holder);
    return Clipboard().Set(std::move(content)) ? Outcome::Done() : Outcome::Stopped();
}

Outcome PasteFromClipboard(PqScene& scene)
{
    std::optional<ClipFormats> formats = Clipboard().Formats();
    if (!formats)
        return Outcome::Stopped();
    if (formats->HasData(kClipFormatName))
        return PastePrivate(scene);
    if (formats->image)
        return PastePicture(scene);
    return Outcome::Done();
}

void PasteInto(PqSceneHolder& holder, PqGroup& scene)
{
    holder.SetSelected(1);
    scene.SetSelected(0);
    holder.CopyChildrenTo(&scene);
    scene.selected = scene.objs.empty() ? 0 : 1;
}
