#include "scene/RasterExport.h"

#include "imaging/SImage.h"
#include "imaging/SImageMemory.h"
#include "imaging/SImageRows.h"
#include "imaging/Veri.h"
#include "platform/FileError.h"
#include "platform/ImageFormat.h"
#include "scene/BandEncoder.h"
#include "scene/ExportSource.h"
#include "scene/ExportSlices.h"
#include "scene/ExportUi.h"
#include "scene/MulDiv.h"
#include "scene/SceneExportSource.h"
#include "scene/StBase.h"

#include <webp/encode.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

constexpr int kBandPixels = 10000000;
// Strips this many reaches tall draw at most (1 + 2 / 3) times their rows' mask work.
constexpr int kReachesPerStrip = 3;
// The most two strips made tall for the reach may hold together (56 MB): the drawing's own
// masks grow with a strip's rows too, by their margins' width, and together they keep a
// 40000 by 40000 export under 200 MB.
constexpr long long kStripPairPixels = 14000000;
// What the two strips, the scratch image their tiles are drawn in and the buffers the image
// memory keeps while they are drawn may hold together (96 MB). A strip's pieces make the objects' images and masks afresh, a few tens of
// megabytes together; kept, the buffers of one piece serve the next instead of being mapped
// and faulted in again by the system, and those of one strip serve the next strip. Beside the
// pieces' own images this keeps a 40000 by 40000 export under 200 MB.
constexpr size_t kStripsAndKept = size_t(96) << 20;
constexpr int kMaxWebp = 10000;
constexpr int kMaxBanded = 60000;

// The progress dialog of a banded export, closed however the export ends.
class ProgressScope {
public:
    ProgressScope(Wnd* mw, int shown) : shown_(shown)
    {
        if (shown_) shown_ = VERI_T("prdlg.Create(IDD_EXPORT_PROGRESS,mw)", GetExportUi().OpenProgress(mw, "Saving Large Image. Please Wait..."));
    }
    ~ProgressScope()
    {
        if (shown_) GetExportUi().CloseProgress();
    }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

    // 0 when the user asked to stop.
    int Step(int percent) { return shown_ ? GetExportUi().SetProgress(percent) : 1; }

private:
    int shown_;
};

}  // namespace

RasterExport::RasterExport(std::string p) : path(std::move(p)) { r1.SetRectEmpty(); }

int RasterExport::TypeFromPath(const std::string& p, int transparent)
{
    switch (ImageKindOf(p)) {
    case ImageKind::Jpeg: return IMT_JPEG;
    case ImageKind::Png: return transparent ? IMT_PNG_ALPHA : IMT_PNG;
    case ImageKind::Webp: return transparent ? IMT_WEBP_ALPHA : IMT_WEBP;
    default: return -1;
    }
}

int RasterExport::MaxSize(int imt) { return imt == IMT_WEBP_ALPHA || imt == IMT_WEBP ? kMaxWebp : kMaxBanded; }

int RasterExport::BandCount(int bw, int bh) { return MulDiv(bw, bh, kBandPixels) + 1; }

int RasterExport::StripRows(int wanted, int bands, int reach) const
{
    const int band = (h + bands - 1) / bands;
    const long long most = std::max<long long>(1, kStripPairPixels / (2LL * std::max(w, 1)));
    const int forReach = static_cast<int>(std::min<long long>(most, static_cast<long long>(kReachesPerStrip) * std::max(reach, 0)));
    return std::max(1, std::min({h, wanted, std::max((band + 1) / 2, forReach)}));
}

std::vector<RasterExport::Strip> RasterExport::Strips(int n, int rows) const
{
    std::vector<Strip> out;
    int y0, y1;
    const int band = (h + n - 1) / n;
    if (rows > (band + 1) / 2) {
        // Across the bands, in strips of equal heights so that the last is no sliver that is
        // all margin; a band is drawn once the strip holding its last row is.
        const int count = (h + rows - 1) / rows;
        int done = 0;
        for (int i = 0; i < count; i++) {
            const int top = r1.top + static_cast<int>(static_cast<long long>(h) * i / count);
            const int bottom = r1.top + static_cast<int>(static_cast<long long>(h) * (i + 1) / count);
            for (; done < n; done++) {
                BandRows(r1.top, r1.bottom, n, done, y0, y1);
                if (y1 > bottom) break;
            }
            out.push_back({top, bottom - top, done});
        }
        return out;
    }
    for (int i = 0; i < n; i++) {
        BandRows(r1.top, r1.bottom, n, i, y0, y1);
        for (int top = y0; top < y1; top += rows) out.push_back({top, std::min(rows, y1 - top), top + rows >= y1 ? i + 1 : i});
    }
    return out;
}

void RasterExport::BandRows(int top, int bottom, int n, int i, int& y0, int& y1)
{
    const double H = static_cast<double>(bottom - top) / n;
    y0 = top + static_cast<int>(std::floor(H * i + 0.5));
    y1 = i + 1 >= n ? bottom : top + static_cast<int>(std::floor(H * (i + 1) + 0.5));
}

Outcome RasterExport::Export(Wnd* mw, float scale)
{
    if (!StBase::gscene) return Outcome::Stopped();
    SceneExportSource scene(*StBase::gscene);
    return Export(scene, mw, scale);
}

Outcome RasterExport::Export(ExportSource& scene, Wnd* mw, float scale)
{
    const int imt = TypeFromPath(path, scene.Transparent());
    if (imt < 0) return Outcome::Failed("File extension is not valid: " + path);
    if (imt == IMT_JPEG && !GetExportUi().AskJpegParams(mw)) return Outcome::Stopped();

    scene.InvalidateView();
    r1 = scene.GetExportRect(scale);
    bg = scene.Background() & 0xFFFFFFu;
    if (!SizeFits(r1, imt)) return TooLarge();
    w = r1.Width();
    h = r1.Height();

    if (!file.Open(path))
        return Outcome::Severe("File couldn't be opened for writing: " + path, FileErrorReason(file.Error(), true));
    GetExportUi().BeginWait(mw);
    int r;
    {
        static const char* const kText = "ExportLarge(scene,mw,imt,scale)";
        VeriScope trace(kText, __FILE__, __LINE__);
        r = ExportLarge(scene, mw, imt, scale);
        if (r == kEncoderError && file.Error()) r = kWriteError;
        if (r == kEncoderError) VeriFail(0, kText);
    }
    GetExportUi().EndWait();
    if (r != kWritten) {
        const int err = file.Error();
        file.Abandon();
        return r == kWriteError ? WriteFailed(path, err) : Outcome::Stopped();
    }
    if (!file.Commit()) return WriteFailed(path, file.Error());
    return Outcome::Done();
}

Outcome RasterExport::WriteFailed(const std::string& path, int err)
{
    return Outcome::Failed("File could not be saved: " + path, FileErrorReason(err, true));
}

bool RasterExport::SizeFits(const Rect& r, int imt)
{
    const long long rw = static_cast<long long>(r.right) - r.left;
    const long long rh = static_cast<long long>(r.bottom) - r.top;
    return rw > 0 && rh > 0 && rw <= MaxSize(imt) && rh <= MaxSize(imt);
}

Outcome RasterExport::CheckSize(ExportSource& scene, int imt, float scale)
{
    scene.InvalidateView();
    return SizeFits(scene.GetExportRect(scale), imt) ? Outcome::Done() : TooLarge();
}

size_t RasterExport::KeptBytes(int rows, int reach) const
{
    const size_t strips = 2 * size_t(w) * size_t(rows) * 4 + ExportSlices(w, rows, reach).ScratchBytes();
    return std::max(SImageMemory::kKeepDefault, strips < kStripsAndKept ? kStripsAndKept - strips : 0);
}

int RasterExport::ExportLarge(ExportSource& scene, Wnd* mw, int imt, float scale)
{
    if (!file.Stream() || w <= 0 || h <= 0) return kEncoderError;
    if (imt == IMT_WEBP_ALPHA || imt == IMT_WEBP) {
        // The objects' images of one piece serve the next instead of being mapped afresh.
        SImageMemory::KeepScope keep;
        return ExportWebp(scene, imt, scale);
    }
    return ExportBanded(scene, mw, imt, scale);
}

int RasterExport::ExportWebp(ExportSource& scene, int imt, float scale)
{
    SImage img;
    if (!VERI_T("img.Create(r1.Width(),r1.Height())", img.Create(w, h))) return kStopped;
    scene.InvalidateView();
    if (VERI_EC_T("scene->ExportRender(img,-r1.TopLeft(),scale)",
                  scene.ExportRender(img, Point(-r1.left, -r1.top), scale)) != 0)
        return kStopped;
    for (int y = 0; y < h; y++) img.ExportRow(y, bg, imt);
    // Both layouts keep the image's stride: RGB rows are packed at the start of each row.
    const uint8_t* px = reinterpret_cast<const uint8_t*>(img.buf);
    uint8_t* out = nullptr;
    const size_t sz = imt == IMT_WEBP_ALPHA ? WebPEncodeLosslessRGBA(px, w, h, 4 * w, &out)
                                            : WebPEncodeLosslessRGB(px, w, h, 4 * w, &out);
    if (sz == 0 || !out) {
        WebPFree(out);
        return kEncoderError;
    }
    const size_t written = std::fwrite(out, 1, sz, file.Stream());
    WebPFree(out);
    return written == sz ? kWritten : kWriteError;
}

int RasterExport::ExportBanded(ExportSource& scene, Wnd* mw, int imt, float scale)
{
    const int n = BandCount(w, h);
    ProgressScope progress(mw, n >= 2);
    // A band is drawn a strip at a time into one of two images, had once: while one strip is
    // encoded the next is drawn into the other. Two strips hold about a band's pixels (or
    // more, across the bands, where the effects' margins would make short strips draw
    // mostly margin), and
    // their memory is not mapped and cleared by the system again for each band. The
    // strips are declared before the encoder so that a strip still being encoded outlives
    // its encoder.
    const int reach = scene.Reach(scale);
    const int rows = StripRows(scene.StripRows(w, scale), n, reach);
    SImageMemory::KeepScope keep(KeptBytes(rows, reach));
    SImage strips[2];
    BandEncoder enc;
    if (!enc.Begin(file.Stream(), w, h, imt, scene.Dpi(), bg)) return kEncoderError;
    int drawn = 0, done = 0;
    for (const Strip& s : Strips(n, rows)) {
        SImage& strip = strips[drawn++ & 1];
        if (!strip.IsValid() && !VERI_T("img.Create(r1.Width(),r1.Height())", strip.Create(w, rows, 0, 0)))
            return kStopped;
        SImageRows part(strip, 0, s.rows);
        SImage& img = part.Image();
        img.Fill(0);
        scene.InvalidateView();
        if (VERI_EC_T("scene->ExportRender(img,-r1.TopLeft(),scale)",
                      scene.ExportRender(img, Point(-r1.left, -s.top), scale)) != 0)
            return kStopped;
        if (!enc.Put(strip, s.rows)) return kEncoderError;
        while (done < s.bandsDone)
            if (!progress.Step(100 * ++done / n)) return kStopped;
    }
    return enc.End() ? kWritten : kEncoderError;
}
