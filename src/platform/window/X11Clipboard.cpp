/*
 * Owns and reads the X CLIPBOARD selection through one hidden input-only window, using the
 * selection protocol directly through Xlib. Set takes ownership with a server time got from an
 * empty property append. From then on, each SelectionRequest passed to HandleEvent is answered
 * from the held content: TARGETS, TIMESTAMP, MULTIPLE, private formats, PNG encoded on the first
 * request, and text as UTF-8 or Latin-1. Payloads too large for one request go out in INCR pieces
 * as the requestor deletes its property. When another program owns the selection, Formats, Data,
 * Image and Text each send a conversion request and wait for the answer, taking only the
 * clipboard's own events off the queue and leaving the rest in order.
 */
#include "platform/window/X11Clipboard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <set>

namespace {

// Milliseconds from the monotonic clock, so deadlines don't move when the wall clock is set; e.g.
// 2 s and 500000000 ns give 2500.
uint64_t MonotonicMs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec / 1000000);
}

// Targets that are part of the selection protocol itself, never content.
bool IsProtocolTarget(const std::string& name)
{
    // Built once, on the first call. Content formats with any of these names are kept out of
    // TARGETS and out of the formats read back, since a requestor would take them for protocol
    // requests.
    static const std::set<std::string> names = {cliptarget::kTargets, cliptarget::kTimestamp, cliptarget::kMultiple,
                                                "SAVE_TARGETS", "DELETE", "INSERT_SELECTION", "INSERT_PROPERTY", "INCR"};
    return names.count(name) != 0;
}

// The four targets that carry text; all of them map to the single text entry of ClipFormats.
bool IsTextTarget(const std::string& name)
{
    return name == cliptarget::kUtf8 || name == cliptarget::kMimeUtf8 || name == cliptarget::kLatin1 ||
           name == cliptarget::kText;
}

// An empty string counts as ASCII. Text of an unknown encoding is accepted only when this holds,
// since then it can't be misread.
bool IsAscii(const std::string& s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A property as read: 8- and 16-bit data in bytes, 32-bit data as Xlib hands it out (longs).
struct Prop {
    // None until a read finds the property; Request tells a stale notice by a read that leaves it
    // None.
    Atom type = None;
    int format = 0;
    std::vector<uint8_t> bytes;
    std::vector<long> items;

    bool Empty() const { return bytes.empty() && items.empty(); }
    // Counts each 32-bit item as four bytes, as on the wire, not as sizeof(long); e.g. 3 items and
    // no bytes give 12. This is the size compared against kMaxTransferBytes.
    std::size_t Size() const { return bytes.size() + items.size() * 4; }
};

// Data: an answer was read. Refused: no owner, an answer with no property, or an answer that was
// unreadable or too large. Unreachable: no display, or nothing came before the timeout.
enum class Answer { Data, Refused, Unreachable };

}  // namespace

// Builds the TARGETS answer: the protocol targets, then the private formats, then PNG, then the
// four text targets. E.g. content with text only gives seven names.
std::vector<std::string> ClipTargetsFor(const ClipContent& content, bool canEncodeImage)
{
    std::vector<std::string> t = {cliptarget::kTargets, cliptarget::kTimestamp, cliptarget::kMultiple};
    // Empty names and a private format named like PNG are dropped too, since PNG is only offered
    // for the image.
    for (const auto& entry : content.data) {
        // A format named like a protocol or text target could not be told apart from it.
        if (!entry.first.empty() && !IsProtocolTarget(entry.first) && !IsTextTarget(entry.first) &&
            entry.first != cliptarget::kPng)
            t.push_back(entry.first);
    }
    // Offering PNG without an encoder would promise a conversion that Payload can't make.
    if (content.image && canEncodeImage) t.push_back(cliptarget::kPng);
    if (content.text) {
        for (const char* name : {cliptarget::kUtf8, cliptarget::kMimeUtf8, cliptarget::kLatin1, cliptarget::kText})
            t.push_back(name);
    }
    return t;
}

// Folds a TARGETS answer into ClipFormats. PNG sets image and any text target sets text. Each
// other non-protocol name is added once, in the owner's order, so a duplicated name appears only
// once.
ClipFormats ClipFormatsFromTargets(const std::vector<std::string>& targets)
{
    ClipFormats f;
    for (const std::string& name : targets) {
        if (name == cliptarget::kPng)
            f.image = true;
        else if (IsTextTarget(name))
            f.text = true;
        else if (!name.empty() && !IsProtocolTarget(name) && !f.HasData(name))
            f.data.push_back(name);
    }
    return f;
}

// Decodes one UTF-8 sequence at a time. After a malformed lead or continuation byte it writes '?'
// and skips just that byte, so the next byte is tried as a fresh start. E.g. C3 A9 gives the byte
// E9, while E2 82 AC decodes to 0x20AC and gives '?'.
std::string Latin1FromUtf8(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The count of continuation bytes the lead byte promises; -1 for a stray continuation byte
        // or a lead of 0xF8 and above.
        int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        uint32_t cp = extra == 0 ? c : extra == 1 ? c & 0x1F : extra == 2 ? c & 0x0F : c & 0x07;
        // A sequence cut short by the end of the string counts as malformed. The extra >= 0 test
        // comes first, so -1 never reaches the sum.
        bool ok = extra >= 0 && i + extra < s.size();
        for (int k = 1; ok && k <= extra; k++) {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            ok = (cc & 0xC0) == 0x80;
            cp = cp << 6 | (cc & 0x3F);
        }
        // Overlong forms are no UTF-8 either.
        static const uint32_t least[4] = {0, 0x80, 0x800, 0x10000};
        // E.g. C0 80 decodes to 0, below 0x80, the least a two-byte form may hold, so it gives '?'
        // and advances one byte.
        if (ok && cp < least[extra]) ok = false;
        if (!ok) {
            out += '?';
            i++;
            continue;
        }
        // Any decoded code point of 0x100 or more becomes a single '?', whatever its length.
        out += cp < 0x100 ? static_cast<char>(cp) : '?';
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// Each byte from 0x80 up becomes 0xC0 | its top two bits, then 0x80 | its low six; e.g. E9 gives
// C3 A9. The output is at most twice the input.
std::string Utf8FromLatin1(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (char ch : s) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// A piece size of 0 becomes 1, so each call to Next advances and every transfer ends.
IncrPieces::IncrPieces(std::shared_ptr<const std::vector<uint8_t>> bytes, std::size_t pieceBytes)
    : bytes_(std::move(bytes)), piece_(std::max<std::size_t>(pieceBytes, 1))
{
}

// Hands out the next slice of at most piece_ bytes, then one empty span that sets done_; that
// empty piece is INCR's end marker. E.g. 10000 bytes in pieces of 4096 give 4096, 4096, 1808, then
// empty. The spans point into bytes_, which this object holds.
std::span<const uint8_t> IncrPieces::Next()
{
    if (done_) return {};
    const std::size_t left = bytes_->size() - sent_;
    if (left == 0) {
        done_ = true;
        return {};
    }
    const std::size_t n = std::min(left, piece_);
    std::span<const uint8_t> s(bytes_->data() + sent_, n);
    sent_ += n;
    return s;
}

struct X11Clipboard::Impl {
    Display* dpy = nullptr;
    ClipImageCodec codec;
    Window win = 0;
    Atom clipboard = 0, targets = 0, timestamp = 0, multiple = 0, incr = 0, atomPair = 0, png = 0, utf8 = 0,
         mimeUtf8 = 0, text = 0, prop = 0, timeProp = 0;
    std::size_t pieceBytes = 0;

    bool owned = false;
    // The server time ownership was taken at: requests stamped earlier are refused, and TIMESTAMP
    // answers with it.
    Time ownTime = 0;
    ClipContent content;
    std::map<Atom, std::string> formats;  // our private formats by target
    std::vector<long> targetList;         // what TARGETS answers
    // Shared with the INCR transfers that send it, so a transfer in progress keeps its bytes when
    // the content changes.
    std::shared_ptr<const std::vector<uint8_t>> pngBytes;
    // Set even when encoding fails, so a failing encoder runs at most once for each content.
    bool pngTried = false;

    // One INCR transfer in progress. Put keeps at most one for each requestor window and property.
    struct Outgoing {
        Window requestor;
        Atom property, type;
        IncrPieces pieces;
    };
    std::vector<Outgoing> outgoing;

    Impl(Display* d, ClipImageCodec c);

    bool IsOurs(Window w) const;
    static Bool OursPredicate(Display*, XEvent* e, XPointer arg);
    bool WaitFor(const std::function<bool(const XEvent&)>& wanted, uint64_t deadline, XEvent& got);
    bool ServerTime(Time& t);
    bool Own(ClipContent c);
    void Lose();
    bool Handle(XEvent& e);

    void Serve(const XSelectionRequestEvent& req);
    bool ServeMultiple(Window requestor, Atom property);
    bool Convert(Window requestor, Atom target, Atom property);
    bool Payload(Atom target, Atom& type, std::shared_ptr<const std::vector<uint8_t>>& bytes);
    void Put(Window requestor, Atom property, Atom type, std::shared_ptr<const std::vector<uint8_t>> bytes);
    void Continue(std::size_t index);
    void Forget(std::size_t index);

    bool ReadProperty(Window w, Atom property, Prop& out);
    Answer Request(Atom target, Prop& out);
};

X11Clipboard::Impl::Impl(Display* d, ClipImageCodec c) : dpy(d), codec(std::move(c))
{
    XSetWindowAttributes a{};
    a.event_mask = PropertyChangeMask;
    // Never mapped; it listens only to property changes, which ServerTime and incoming INCR pieces
    // rely on.
    win = XCreateWindow(dpy, DefaultRootWindow(dpy), -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent, CWEventMask, &a);
    const struct {
        const char* name;
        Atom* atom;
    } table[] = {{"CLIPBOARD", &clipboard},
                 {cliptarget::kTargets, &targets},
                 {cliptarget::kTimestamp, &timestamp},
                 {cliptarget::kMultiple, &multiple},
                 {"INCR", &incr},
                 {"ATOM_PAIR", &atomPair},
                 {cliptarget::kPng, &png},
                 {cliptarget::kUtf8, &utf8},
                 {cliptarget::kMimeUtf8, &mimeUtf8},
                 {cliptarget::kText, &text},
                 {"QUILLANE_CLIPBOARD", &prop},
                 {"QUILLANE_TIME", &timeProp}};
    // One round trip for all of them.
    std::array<char*, std::size(table)> names{};
    std::array<Atom, std::size(table)> atoms{};
    for (std::size_t i = 0; i < std::size(table); i++) names[i] = const_cast<char*>(table[i].name);
    // The atoms come back in table order, which the next loop relies on.
    XInternAtoms(dpy, names.data(), static_cast<int>(names.size()), False, atoms.data());
    for (std::size_t i = 0; i < std::size(table); i++) *table[i].atom = atoms[i];
    // One property change must fit in one request, with room for the request's own fields.
    const long maxRequest = XMaxRequestSize(dpy) * 4;
    // XMaxRequestSize counts four-byte units. E.g. 65535 units give 262140 bytes, less 256 for the
    // request's fields, so pieces of 261884; the floor is 4096.
    pieceBytes = static_cast<std::size_t>(std::max(maxRequest - 256, 4096L));
}

// Includes each requestor window an INCR transfer writes to, whose events Put selected.
bool X11Clipboard::Impl::IsOurs(Window w) const
{
    if (w == win) return true;
    return std::any_of(outgoing.begin(), outgoing.end(), [w](const Outgoing& o) { return o.requestor == w; });
}

// The XCheckIfEvent filter: arg carries this, and an event matches by the window it reports on.
Bool X11Clipboard::Impl::OursPredicate(Display*, XEvent* e, XPointer arg)
{
    return reinterpret_cast<const Impl*>(arg)->IsOurs(e->xany.window) ? True : False;
}

// Takes the events of the clipboard's windows off the queue until wanted accepts one or the
// deadline passes, handling the others on the way. Everything else stays queued, in order, for
// the main loop.
bool X11Clipboard::Impl::WaitFor(const std::function<bool(const XEvent&)>& wanted, uint64_t deadline, XEvent& got)
{
    for (;;) {
        XEvent e;
        // Unwanted events of ours go through Handle, so INCR transfers of ours keep moving during
        // a wait.
        while (XCheckIfEvent(dpy, &e, &Impl::OursPredicate, reinterpret_cast<XPointer>(this))) {
            if (wanted(e)) {
                got = e;
                return true;
            }
            Handle(e);
        }
        const uint64_t now = MonotonicMs();
        if (now >= deadline) return false;
        pollfd p{ConnectionNumber(dpy), POLLIN, 0};
        // The poll result is ignored: a timeout or error just loops back to check the queue and
        // the deadline. Each wait is at most 60 seconds.
        poll(&p, 1, static_cast<int>(std::min<uint64_t>(deadline - now, 60000)));
    }
}

// The server's time, from the notice of an empty change to one of our properties.
bool X11Clipboard::Impl::ServerTime(Time& t)
{
    // Appending zero bytes leaves the value as it is, but the server still sends PropertyNotify
    // with its time, giving a real timestamp rather than CurrentTime.
    unsigned char none = 0;
    XChangeProperty(dpy, win, timeProp, XA_INTEGER, 8, PropModeAppend, &none, 0);
    XFlush(dpy);
    XEvent e;
    auto isTime = [this](const XEvent& ev) {
        return ev.type == PropertyNotify && ev.xproperty.window == win && ev.xproperty.atom == timeProp;
    };
    if (!WaitFor(isTime, MonotonicMs() + kReplyTimeoutMs, e)) return false;
    t = e.xproperty.time;
    return true;
}

// SetSelectionOwner has no reply, so ownership is checked by asking for the owner. The content and
// derived state change only on success, so a failure leaves the earlier content in place.
bool X11Clipboard::Impl::Own(ClipContent c)
{
    if (!dpy) return false;
    Time t = 0;
    if (!ServerTime(t)) return false;
    XSetSelectionOwner(dpy, clipboard, win, t);
    if (XGetSelectionOwner(dpy, clipboard) != win) return false;
    owned = true;
    ownTime = t;
    content = std::move(c);
    pngBytes.reset();
    pngTried = false;
    formats.clear();
    // All target names are interned in one round trip. formats maps back only the names held in
    // content.data, so PNG, text and protocol targets are answered by Payload's other branches.
    std::vector<std::string> names = ClipTargetsFor(content, static_cast<bool>(codec.encode));
    std::vector<char*> ptrs;
    for (std::string& n : names) ptrs.push_back(n.data());
    std::vector<Atom> atoms(names.size());
    XInternAtoms(dpy, ptrs.data(), static_cast<int>(ptrs.size()), False, atoms.data());
    targetList.assign(atoms.begin(), atoms.end());
    for (std::size_t i = 0; i < names.size(); i++)
        if (content.data.count(names[i])) formats[atoms[i]] = names[i];
    return true;
}

// Another program took the clipboard: our content is nobody's any more. Transfers under way
// keep their own share of the bytes and finish.
void X11Clipboard::Impl::Lose()
{
    owned = false;
    content = ClipContent();
    formats.clear();
    targetList.clear();
    pngBytes.reset();
    pngTried = false;
}

// Returns true when the event belonged to the clipboard, so the caller need not handle it further.
bool X11Clipboard::Impl::Handle(XEvent& e)
{
    if (!dpy) return false;
    switch (e.type) {
    case SelectionRequest:
        // Requests for another window's selection are left to the caller.
        if (e.xselectionrequest.owner != win) return false;
        Serve(e.xselectionrequest);
        return true;
    case SelectionClear:
        if (e.xselectionclear.window != win) return false;
        if (e.xselectionclear.selection == clipboard) Lose();
        return true;
    case PropertyNotify:
        // The requestor deleting a property under transfer is its cue for the next piece.
        if (e.xproperty.state == PropertyDelete) {
            for (std::size_t i = 0; i < outgoing.size(); i++) {
                if (outgoing[i].requestor == e.xproperty.window && outgoing[i].property == e.xproperty.atom) {
                    Continue(i);
                    return true;
                }
            }
        }
        // Our own properties change while we wait for answers; those notices are stale here.
        return IsOurs(e.xproperty.window);
    case DestroyNotify: {
        bool any = false;
        // Every transfer to the destroyed window is dropped, counting down so each erase leaves
        // the indices still to be visited valid.
        for (std::size_t i = outgoing.size(); i-- > 0;) {
            if (outgoing[i].requestor == e.xdestroywindow.window) {
                outgoing.erase(outgoing.begin() + static_cast<std::ptrdiff_t>(i));
                any = true;
            }
        }
        return any || IsOurs(e.xany.window);
    }
    case SelectionNotify:
        // The late answer to a request we stopped waiting for.
        return e.xselection.requestor == win;
    default:
        return IsOurs(e.xany.window);
    }
}

// Each request gets a SelectionNotify, whose property is None when it is refused, so the requestor
// never waits in vain.
void X11Clipboard::Impl::Serve(const XSelectionRequestEvent& req)
{
    XEvent reply{};
    XSelectionEvent& r = reply.xselection;
    r.type = SelectionNotify;
    r.display = dpy;
    r.requestor = req.requestor;
    r.selection = req.selection;
    r.target = req.target;
    r.time = req.time;
    r.property = None;
    // Old clients name no property; the target's name then serves as one.
    const Atom property = req.property != None ? req.property : req.target;
    // Requests stamped before ownTime were meant for an earlier owner; CurrentTime is accepted.
    const bool ours = owned && req.selection == clipboard && (req.time == CurrentTime || req.time >= ownTime);
    if (ours) {
        if (req.target == multiple) {
            // MULTIPLE needs a named property that holds the pairs; without one it is refused.
            if (req.property != None && ServeMultiple(req.requestor, req.property)) r.property = property;
        } else if (Convert(req.requestor, req.target, property)) {
            r.property = property;
        }
    }
    XSendEvent(dpy, req.requestor, False, NoEventMask, &reply);
    XFlush(dpy);
}

// MULTIPLE: the requestor's property lists target and property pairs; each is converted on
// its own, and the pairs that fail get None as their property.
bool X11Clipboard::Impl::ServeMultiple(Window requestor, Atom property)
{
    Prop pairs;
    // The pairs must be 32-bit data and come in an even count, or the whole request is refused.
    if (!ReadProperty(requestor, property, pairs) || pairs.format != 32 || pairs.items.size() % 2 != 0) return false;
    for (std::size_t i = 0; i < pairs.items.size(); i += 2) {
        const Atom t = static_cast<Atom>(pairs.items[i]), p = static_cast<Atom>(pairs.items[i + 1]);
        // A nested MULTIPLE is refused as a pair.
        if (t == multiple || p == None || !Convert(requestor, t, p)) pairs.items[i + 1] = None;
    }
    // Written back in full, typed ATOM_PAIR, so the requestor sees which pairs failed.
    XChangeProperty(dpy, requestor, property, atomPair, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(pairs.items.data()), static_cast<int>(pairs.items.size()));
    return true;
}

bool X11Clipboard::Impl::Convert(Window requestor, Atom target, Atom property)
{
    // TARGETS and TIMESTAMP are written here as 32-bit data; every other target goes through
    // Payload and Put.
    if (target == targets) {
        XChangeProperty(dpy, requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(targetList.data()), static_cast<int>(targetList.size()));
        return true;
    }
    if (target == timestamp) {
        // A long, since Xlib takes format-32 data as longs.
        long t = static_cast<long>(ownTime);
        XChangeProperty(dpy, requestor, property, XA_INTEGER, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&t), 1);
        return true;
    }
    Atom type = None;
    std::shared_ptr<const std::vector<uint8_t>> bytes;
    if (!Payload(target, type, bytes)) return false;
    Put(requestor, property, type, std::move(bytes));
    return true;
}

bool X11Clipboard::Impl::Payload(Atom target, Atom& type, std::shared_ptr<const std::vector<uint8_t>>& bytes)
{
    // Private formats are tried first, then PNG, then text; a target matching none is refused.
    if (auto it = formats.find(target); it != formats.end()) {
        type = target;
        // Each request gets its own copy of the held bytes.
        bytes = std::make_shared<const std::vector<uint8_t>>(content.data[it->second]);
        return true;
    }
    if (target == png && content.image && codec.encode) {
        // Encoded once, on the first request.
        if (!pngTried) {
            pngTried = true;
            std::vector<uint8_t> file = codec.encode(*content.image);
            if (!file.empty()) pngBytes = std::make_shared<const std::vector<uint8_t>>(std::move(file));
        }
        if (!pngBytes) return false;
        type = png;
        bytes = pngBytes;
        return true;
    }
    if (!content.text) return false;
    const std::string& t = *content.text;
    // UTF8_STRING and TEXT both go out typed UTF8_STRING; the MIME target is typed as itself.
    if (target == utf8 || target == text || target == mimeUtf8) {
        // TEXT leaves the encoding to the owner; ours is UTF-8.
        type = target == mimeUtf8 ? mimeUtf8 : utf8;
        bytes = std::make_shared<const std::vector<uint8_t>>(t.begin(), t.end());
        return true;
    }
    // STRING carries Latin-1, so each character outside it becomes '?'.
    if (target == XA_STRING) {
        const std::string latin1 = Latin1FromUtf8(t);
        type = XA_STRING;
        bytes = std::make_shared<const std::vector<uint8_t>>(latin1.begin(), latin1.end());
        return true;
    }
    return false;
}

void X11Clipboard::Impl::Put(Window requestor, Atom property, Atom type, std::shared_ptr<const std::vector<uint8_t>> bytes)
{
    // A payload that fits goes out at once as one 8-bit property.
    if (bytes->size() <= pieceBytes) {
        XChangeProperty(dpy, requestor, property, type, 8, PropModeReplace, bytes->data(), static_cast<int>(bytes->size()));
        return;
    }
    // Too large for one request: announce the size, then hand out a piece each time the
    // requestor deletes the property. Its window's property and destruction notices come to
    // us from now on.
    for (std::size_t i = outgoing.size(); i-- > 0;)
        if (outgoing[i].requestor == requestor && outgoing[i].property == property)
            outgoing.erase(outgoing.begin() + static_cast<std::ptrdiff_t>(i));
    // Sets the event mask this connection has on the requestor's window, so its deletions and
    // destruction reach Handle.
    XSelectInput(dpy, requestor, PropertyChangeMask | StructureNotifyMask);
    long size = static_cast<long>(bytes->size());
    // The INCR property holds the total size as one 32-bit item; the first piece follows once the
    // requestor deletes it.
    XChangeProperty(dpy, requestor, property, incr, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&size), 1);
    outgoing.push_back({requestor, property, type, IncrPieces(std::move(bytes), pieceBytes)});
}

// Sends the next piece, the empty end marker once the data is out, and then forgets the transfer.
// E.g. 10000 bytes at 4096: three deletions bring data, the fourth brings the empty piece.
void X11Clipboard::Impl::Continue(std::size_t index)
{
    Outgoing& o = outgoing[index];
    std::span<const uint8_t> piece = o.pieces.Next();
    XChangeProperty(dpy, o.requestor, o.property, o.type, 8, PropModeReplace, piece.data(),
                    static_cast<int>(piece.size()));
    if (o.pieces.Done()) Forget(index);
    XFlush(dpy);
}

// Stops listening to the window only when no other transfer still writes to it.
void X11Clipboard::Impl::Forget(std::size_t index)
{
    const Window w = outgoing[index].requestor;
    outgoing.erase(outgoing.begin() + static_cast<std::ptrdiff_t>(index));
    if (!IsOurs(w)) XSelectInput(dpy, w, NoEventMask);
}

// The whole of a property, read in bounded steps; false when it doesn't exist (or is larger
// than we accept).
bool X11Clipboard::Impl::ReadProperty(Window w, Atom property, Prop& out)
{
    // Reads at most 4 MiB at a time.
    constexpr long kStepUnits = 1L << 20;  // four-byte units per read
    out = Prop();
    long offset = 0;
    for (;;) {
        Atom type = None;
        int format = 0;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(dpy, w, property, offset, kStepUnits, False, AnyPropertyType, &type, &format, &n,
                               &after, &data) != Success)
            return false;
        // A missing property, like a failed read above, leaves out.type None.
        if (type == None) {
            if (data) XFree(data);
            return false;
        }
        out.type = type;
        out.format = format;
        if (format == 32) {
            // Format-32 data comes from Xlib as n longs.
            const long* items = reinterpret_cast<const long*>(data);
            out.items.insert(out.items.end(), items, items + n);
        } else if (data) {
            out.bytes.insert(out.bytes.end(), data, data + n * static_cast<unsigned long>(format / 8));
        }
        if (data) XFree(data);
        // The offset counts 32-bit units: n items of format/8 bytes make n*format/32 units; e.g.
        // 4194304 bytes of 8-bit data advance it by 1048576.
        offset += static_cast<long>(n * static_cast<unsigned long>(format) / 32);
        if (out.Size() > kMaxTransferBytes) return false;
        // n == 0 also ends the loop, so a read that fetched nothing can't repeat forever.
        if (after == 0 || n == 0) return true;
    }
}

// Asks the owner of the clipboard for one target and waits for the answer, which may come in
// pieces.
Answer X11Clipboard::Impl::Request(Atom target, Prop& out)
{
    if (!dpy) return Answer::Unreachable;
    // No owner: refused without a round trip.
    if (XGetSelectionOwner(dpy, clipboard) == None) return Answer::Refused;
    Time t = 0;
    if (!ServerTime(t)) return Answer::Unreachable;
    // Clears any earlier value, so an old answer isn't read as this one.
    XDeleteProperty(dpy, win, prop);
    XConvertSelection(dpy, clipboard, target, prop, win, t);
    XFlush(dpy);
    XEvent e;
    // Matching the target too leaves a late answer to another target to Handle, which drops it.
    auto isAnswer = [&](const XEvent& ev) {
        return ev.type == SelectionNotify && ev.xselection.requestor == win && ev.xselection.selection == clipboard &&
               ev.xselection.target == target;
    };
    if (!WaitFor(isAnswer, MonotonicMs() + kReplyTimeoutMs, e)) return Answer::Unreachable;
    const Atom where = e.xselection.property;
    if (where == None) return Answer::Refused;
    Prop first;
    const bool read = ReadProperty(win, where, first);
    // Deleting the property also tells an owner that sends in pieces to begin.
    XDeleteProperty(dpy, win, where);
    XFlush(dpy);
    if (!read) return Answer::Refused;
    // An INCR answer: the pieces arrive as new values of the same property, each read and deleted,
    // until a zero-length one.
    if (first.type != incr) {
        out = std::move(first);
        return Answer::Data;
    }
    Prop all;
    auto isPiece = [&](const XEvent& ev) {
        return ev.type == PropertyNotify && ev.xproperty.window == win && ev.xproperty.atom == where &&
               ev.xproperty.state == PropertyNewValue;
    };
    for (;;) {
        if (!WaitFor(isPiece, MonotonicMs() + kReplyTimeoutMs, e)) return Answer::Unreachable;
        Prop piece;
        if (!ReadProperty(win, where, piece)) {
            if (piece.type == None) continue;  // a notice of a change we have already read
            return Answer::Refused;            // larger than we accept
        }
        XDeleteProperty(dpy, win, where);
        XFlush(dpy);
        if (piece.Empty()) break;
        // The type and format of the last piece stand for the whole.
        all.type = piece.type;
        all.format = piece.format;
        all.bytes.insert(all.bytes.end(), piece.bytes.begin(), piece.bytes.end());
        all.items.insert(all.items.end(), piece.items.begin(), piece.items.end());
        if (all.Size() > kMaxTransferBytes) return Answer::Refused;
    }
    out = std::move(all);
    return Answer::Data;
}

X11Clipboard::X11Clipboard(_XDisplay* dpy, ClipImageCodec codec) : impl_(std::make_unique<Impl>(dpy, std::move(codec))) {}

// Clears the event mask on each requestor window of a transfer in progress before the clipboard
// window goes; onDestroy_ runs last.
X11Clipboard::~X11Clipboard()
{
    if (!impl_->dpy) return;
    for (const auto& o : impl_->outgoing) XSelectInput(impl_->dpy, o.requestor, NoEventMask);
    XDestroyWindow(impl_->dpy, impl_->win);  // gives the selection up with it
    XFlush(impl_->dpy);
    if (onDestroy_) onDestroy_();
}

// For a display that goes away first: with no display, every later call answers nothing and the
// destructor makes no Xlib call.
void X11Clipboard::Detach()
{
    impl_->dpy = nullptr;
    impl_->outgoing.clear();
    impl_->Lose();
    onDestroy_ = nullptr;
}

bool X11Clipboard::Owns() const { return impl_->owned; }

bool X11Clipboard::HandleEvent(_XEvent& e) { return impl_->Handle(e); }

bool X11Clipboard::Set(ClipContent content) { return impl_->Own(std::move(content)); }

std::optional<ClipFormats> X11Clipboard::Formats()
{
    Impl& m = *impl_;
    // While we own it, the answer comes from the held content with no round trip; every held
    // format name is listed as it stands.
    if (m.owned) {
        ClipFormats f;
        for (const auto& entry : m.content.data) f.data.push_back(entry.first);
        f.image = m.content.image.has_value();
        f.text = m.content.text.has_value();
        return f;
    }
    Prop p;
    switch (m.Request(m.targets, p)) {
    case Answer::Unreachable: return std::nullopt;
    case Answer::Refused: return ClipFormats();  // an empty clipboard, or one that lists nothing
    case Answer::Data: break;
    }
    // An answer that isn't 32-bit, or lists nothing, counts as an empty clipboard.
    if (p.format != 32 || p.items.empty()) return ClipFormats();
    std::vector<Atom> atoms(p.items.begin(), p.items.end());
    std::vector<char*> names(atoms.size(), nullptr);
    std::vector<std::string> targets;
    // If XGetAtomNames fails, no names are kept and the result is empty formats; names it couldn't
    // find are skipped.
    if (XGetAtomNames(m.dpy, atoms.data(), static_cast<int>(atoms.size()), names.data())) {
        for (char* n : names) {
            if (!n) continue;
            targets.emplace_back(n);
            XFree(n);
        }
    }
    return ClipFormatsFromTargets(targets);
}

std::optional<std::vector<uint8_t>> X11Clipboard::Data(const std::string& name)
{
    Impl& m = *impl_;
    if (m.owned) {
        auto it = m.content.data.find(name);
        if (it == m.content.data.end()) return std::nullopt;
        return it->second;
    }
    if (!m.dpy || name.empty()) return std::nullopt;
    Prop p;
    if (m.Request(XInternAtom(m.dpy, name.c_str(), False), p) != Answer::Data) return std::nullopt;
    // 8- and 16-bit data is handed out as the bytes it came in.
    if (p.format != 32) return std::move(p.bytes);
    // 32-bit data travels as longs inside Xlib; hand it out as the 32-bit values it is.
    std::vector<uint8_t> bytes(p.items.size() * 4);
    // E.g. the long 0x01020304 becomes four bytes in host byte order.
    for (std::size_t i = 0; i < p.items.size(); i++) {
        const uint32_t v = static_cast<uint32_t>(p.items[i]);
        std::memcpy(bytes.data() + i * 4, &v, 4);
    }
    return bytes;
}

std::optional<PixelBuffer> X11Clipboard::Image()
{
    Impl& m = *impl_;
    // While we own it, the held image is returned with no encoding or decoding.
    if (m.owned) return m.content.image;
    if (!m.codec.decode) return std::nullopt;
    Prop p;
    // Only an 8-bit answer goes to the decoder; its result is returned as it comes.
    if (m.Request(m.png, p) != Answer::Data || p.format != 8) return std::nullopt;
    return m.codec.decode(p.bytes);
}

std::optional<std::string> X11Clipboard::Text()
{
    Impl& m = *impl_;
    if (m.owned) return m.content.text;
    // The targets are tried in order: UTF-8, MIME UTF-8, STRING, then TEXT.
    for (Atom target : {m.utf8, m.mimeUtf8, static_cast<Atom>(XA_STRING), m.text}) {
        Prop p;
        Answer a = m.Request(target, p);
        // No answer at all ends the search, since later targets would wait out the same timeout.
        if (a == Answer::Unreachable) return std::nullopt;
        if (a == Answer::Refused || p.format != 8) continue;
        std::string s(p.bytes.begin(), p.bytes.end());
        // A STRING-typed answer is Latin-1, whichever target it came for.
        if (p.type == XA_STRING) return Utf8FromLatin1(s);
        if (p.type == m.utf8 || p.type == m.mimeUtf8 || IsAscii(s)) return s;
        // Another encoding (compound text) that isn't plain ASCII: try the next target.
    }
    return std::nullopt;
}
