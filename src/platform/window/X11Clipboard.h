// The desktop clipboard: the CLIPBOARD selection of the X display, shared with every other X
// program. Copying makes a hidden window of ours the selection's owner; the content then stays
// in memory and is converted for whoever asks (private formats by their own names, the picture
// as PNG, the text in the usual text targets). Pasting answers from memory while we own the
// selection and otherwise asks the owner and waits a bounded time for its answer. Transfers
// larger than one X request go in pieces (the INCR protocol), both ways.
//
// The Xlib types stay out of this header; the window system's X11 backend hands the events of
// the clipboard's windows to HandleEvent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Clipboard.h"

struct _XDisplay;
union _XEvent;
class WindowSystem;

// How pictures become PNG file bytes and back. The platform layer doesn't code pictures
// itself; whoever installs the clipboard supplies this.
struct ClipImageCodec {
    std::function<std::vector<uint8_t>(const PixelBuffer&)> encode;  // empty on failure
    std::function<std::optional<PixelBuffer>(const std::vector<uint8_t>&)> decode;
};

// Target names with a fixed meaning between X programs.
namespace cliptarget {
inline constexpr const char* kTargets = "TARGETS";
inline constexpr const char* kTimestamp = "TIMESTAMP";
inline constexpr const char* kMultiple = "MULTIPLE";
inline constexpr const char* kPng = "image/png";
inline constexpr const char* kUtf8 = "UTF8_STRING";
inline constexpr const char* kMimeUtf8 = "text/plain;charset=utf-8";
inline constexpr const char* kLatin1 = "STRING";
inline constexpr const char* kText = "TEXT";
}  // namespace cliptarget

// The targets offered for a content, in the order of preference other programs read them in.
// The picture is offered only when it can be encoded.
std::vector<std::string> ClipTargetsFor(const ClipContent& content, bool canEncodeImage);
// What an owner's target list means to us: a picture when it offers PNG, text when it offers
// any of the text targets, and every other name that is no protocol target as a format.
ClipFormats ClipFormatsFromTargets(const std::vector<std::string>& targets);
// STRING is Latin-1: characters beyond it become '?', and so do bytes that are no UTF-8.
std::string Latin1FromUtf8(std::string_view utf8);
std::string Utf8FromLatin1(std::string_view latin1);

// One outgoing transfer in pieces: each time the requestor deletes the property it asks for
// the next piece, and an empty piece ends the transfer.
class IncrPieces {
public:
    IncrPieces(std::shared_ptr<const std::vector<uint8_t>> bytes, std::size_t pieceBytes);
    // The next piece to write; the empty one comes once, after the data.
    std::span<const uint8_t> Next();
    bool Done() const { return done_; }

private:
    std::shared_ptr<const std::vector<uint8_t>> bytes_;
    std::size_t piece_, sent_ = 0;
    bool done_ = false;
};

class X11Clipboard : public ClipboardBackend {
public:
    // How long a paste waits for the owner's answer, and for each piece of a transfer.
    static constexpr int kReplyTimeoutMs = 2000;
    // Larger answers are not accepted.
    static constexpr std::size_t kMaxTransferBytes = std::size_t(1) << 28;

    // Uses the connection of the window system's backend, which must outlive the calls (or
    // call Detach before it closes).
    X11Clipboard(_XDisplay* dpy, ClipImageCodec codec);
    ~X11Clipboard() override;
    X11Clipboard(const X11Clipboard&) = delete;
    X11Clipboard& operator=(const X11Clipboard&) = delete;

    bool Set(ClipContent content) override;
    std::optional<ClipFormats> Formats() override;
    std::optional<std::vector<uint8_t>> Data(const std::string& name) override;
    std::optional<PixelBuffer> Image() override;
    std::optional<std::string> Text() override;

    // An event of the display; true when it was the clipboard's (a request for our content,
    // the loss of the selection, a step of a transfer), which nobody else needs to see.
    bool HandleEvent(_XEvent& e);
    // The connection is closing: from now on the clipboard can't be reached.
    void Detach();
    // Called once when the clipboard is destroyed while still attached.
    void SetOnDestroy(std::function<void()> f) { onDestroy_ = std::move(f); }
    // Whether our content is what the display's clipboard holds right now.
    bool Owns() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::function<void()> onDestroy_;
};

// The desktop clipboard on the display of a window system that runs on X (routed through its
// backend); nullptr for any other backend.
std::unique_ptr<X11Clipboard> CreateX11Clipboard(WindowSystem& ws, ClipImageCodec codec);
