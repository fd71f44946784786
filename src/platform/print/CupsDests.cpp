#include "platform/print/CupsDests.h"

#include <cups/cups.h>
#include <cups/pwg.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// A path that is never a socket: the connection gives up at once.
const char* const kNoServer = "/nonexistent/quillane/no-scheduler";
const unsigned kFlags = CUPS_MEDIA_FLAGS_DEFAULT;

bool NoMargins(const cups_size_t& s)
{
    return s.left == 0 && s.top == 0 && s.right == 0 && s.bottom == 0;
}

bool Near(int a, int b)
{
    return std::abs(a - b) <= 100;  // a millimetre
}

// The standard size a paper stands for. A driver may give a standard size a little off its
// exact dimensions (A5 as 421 by 595 points); CUPS then calls it a custom size, though within
// a millimetre it is the standard one.
const pwg_media_t* StandardMedia(int width, int length)
{
    const int w0 = width / 100 * 100, l0 = length / 100 * 100;
    const int tries[][2] = {{width, length}, {w0, l0}, {w0 + 100, l0}, {w0, l0 + 100}, {w0 + 100, l0 + 100}};
    for (const auto& t : tries) {
        const pwg_media_t* m = pwgMediaForSize(t[0], t[1]);
        if (m && m->pwg && std::strncmp(m->pwg, "custom_", 7) != 0 && Near(m->width, width) &&
            Near(m->length, length))
            return m;
    }
    return nullptr;
}

// Two sizes under one name (CUPS calls ISO and JIS B4 both "B4" in some languages) are told
// apart by their dimensions.
void TellApartSameNames(std::vector<PaperSize>& papers)
{
    std::vector<size_t> same;
    for (size_t i = 0; i < papers.size(); ++i) {
        bool shared = false;
        for (size_t j = 0; j < papers.size(); ++j)
            shared = shared || (j != i && papers[j].label == papers[i].label);
        if (shared) same.push_back(i);
    }
    for (size_t i : same) {
        PaperSize& p = papers[i];
        p.label += " (" + std::to_string((p.width + 50) / 100) + " x " + std::to_string((p.length + 50) / 100) + " mm)";
    }
}

PaperSize ToPaper(const std::string& name, const std::string& label, const cups_size_t& s)
{
    return {name, label, s.width, s.length, s.left, s.top, s.right, s.bottom};
}

} // namespace

CupsDests::CupsDests(const std::string& server, double timeout, bool& unreachable)
    : connection_(unreachable ? kNoServer : server, timeout)
{
    unreachable = !connection_.Http();
    if (connection_.Http()) count_ = cupsGetDests2(connection_.Http(), &dests_);
    if (count_ < 0) count_ = 0;
}

CupsDests::~CupsDests()
{
    if (info_) cupsFreeDestInfo(info_);
    if (dests_) cupsFreeDests(count_, dests_);
}

bool CupsDests::Select(const std::string& name)
{
    if (info_) cupsFreeDestInfo(info_);
    info_ = nullptr;
    dest_ = name.empty() ? nullptr : cupsGetDest(name.c_str(), nullptr, count_, dests_);
    if (dest_) info_ = cupsCopyDestInfo(connection_.Http(), dest_);
    return dest_ && info_;
}

// What CUPS calls the size in the user's language, without its word for borderless unless
// asked for. CUPS has names only where it has a catalog for the language; elsewhere (the C
// locale) it spells out the dimensions, and the size's short name from CUPS's own table of
// sizes ("A4", "Letter", "Env10") says more.
std::string CupsDests::Label(const std::string& key, const PaperSize& size, bool borderless) const
{
    cups_size_t s{};
    key.copy(s.media, sizeof s.media - 1);
    s.width = size.width;
    s.length = size.length;
    // Margins are what tell CUPS that a size is borderless; their values play no part.
    s.left = s.right = s.top = s.bottom = borderless ? 0 : 1;
    const char* l = cupsLocalizeDestMedia(connection_.Http(), dest_, info_, kFlags, &s);
    std::string label = l ? l : key;
    // Without a name CUPS spells out the dimensions, "210 x 297 mm".
    const bool unnamed = label.empty() || std::isdigit(static_cast<unsigned char>(label[0]));
    const pwg_media_t* m = pwgMediaForPWG(key.c_str());
    if (unnamed && m && m->ppd && std::isalpha(static_cast<unsigned char>(m->ppd[0])))
        label = std::string(m->ppd) + (borderless ? " (Borderless)" : "");
    return label;
}

// The sizes the destination lists, in its order, each with its variant with margins and its
// borderless one where it has them. Other sources and types of a variant are the same paper.
std::vector<CupsDests::Size> CupsDests::Sizes() const
{
    std::vector<Size> sizes;
    http_t* http = connection_.Http();
    const int n = cupsGetDestMediaCount(http, dest_, info_, kFlags);
    for (int i = 0; i < n; ++i) {
        cups_size_t s;
        if (!cupsGetDestMediaByIndex(http, dest_, info_, i, kFlags, &s)) continue;
        const std::string key = PaperSizeKey(s.media);
        Size* size = nullptr;
        for (Size& z : sizes) size = z.key == key ? &z : size;
        if (!size) size = &sizes.emplace_back(Size{key});
        const int b = NoMargins(s) ? 1 : 0;
        if (size->has[b]) continue;
        size->has[b] = true;
        size->variant[b] = s;
    }
    return sizes;
}

std::vector<PaperSize> CupsDests::Papers() const
{
    std::vector<PaperSize> out;
    for (const Size& z : Sizes()) {
        const cups_size_t& any = z.variant[z.has[0] ? 0 : 1];
        const pwg_media_t* standard = StandardMedia(any.width, any.length);
        const std::string named = standard ? standard->pwg : z.key;
        // Only a size offered both ways is listed twice; the borderless one keeps CUPS's name
        // for it, so that the job asks for that variant.
        const bool both = z.has[0] && z.has[1];
        for (int b = 0; b < 2; ++b) {
            if (!z.has[b]) continue;
            const cups_size_t& s = z.variant[b];
            PaperSize p = ToPaper(both && b ? std::string(s.media) : z.key, "", s);
            p.label = Label(named, p, both && b);
            out.push_back(std::move(p));
        }
    }
    TellApartSameNames(out);
    return out;
}

std::string CupsDests::DefaultPaper(const std::vector<PaperSize>& papers) const
{
    http_t* http = connection_.Http();
    std::vector<std::string> wanted;
    if (const char* own = cupsGetOption("media", dest_->num_options, dest_->options)) wanted.push_back(own);
    if (ipp_attribute_t* attr = cupsFindDestDefault(http, dest_, info_, "media"))
        if (const char* v = ippGetString(attr, 0, nullptr)) wanted.push_back(v);
    cups_size_t s;
    if (cupsGetDestMediaDefault(http, dest_, info_, kFlags, &s)) wanted.push_back(s.media);
    for (const std::string& w : wanted) {
        for (const PaperSize& p : papers)
            if (p.name == w || p.name == PaperSizeKey(w)) return p.name;
        // The same size under another name (a standard name for a driver's near-standard size).
        if (const pwg_media_t* m = pwgMediaForPWG(PaperSizeKey(w).c_str()))
            for (const PaperSize& p : papers)
                if (Near(p.width, m->width) && Near(p.length, m->length)) return p.name;
    }
    return "";
}

int CupsDests::Dpi() const
{
    ipp_attribute_t* attr = cupsFindDestDefault(connection_.Http(), dest_, info_, "printer-resolution");
    if (!attr) return 0;
    int yres = 0;
    ipp_res_t units = IPP_RES_PER_INCH;
    const int xres = ippGetResolution(attr, 0, &yres, &units);
    return units == IPP_RES_PER_CM ? static_cast<int>(std::lround(xres * 2.54)) : xres;
}
