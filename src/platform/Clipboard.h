// The system clipboard. A program puts all its formats there at once — named private formats
// (raw bytes), an image and plain text — and other programs pick the one they understand.
// The clipboard itself is a replaceable backend: an in-memory one by default (and in tests),
// the desktop's own through the window system.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/window/PixelBuffer.h"

// Everything one program offers.
struct ClipContent {
    std::map<std::string, std::vector<uint8_t>> data;  // private formats by name
    std::optional<PixelBuffer> image;                  // 0xAARRGGBB, not premultiplied
    std::optional<std::string> text;                   // UTF-8
};

// What the clipboard offers, without fetching it.
struct ClipFormats {
    std::vector<std::string> data;  // names of the private formats
    bool image = false;
    bool text = false;

    bool HasData(const std::string& name) const;
};

class ClipboardBackend {
public:
    virtual ~ClipboardBackend() = default;
    // Replaces the whole content; false when the clipboard can't be reached, which leaves the
    // previous content in place.
    virtual bool Set(ClipContent content) = 0;
    // Each answers nothing when the clipboard can't be reached or lacks the format.
    virtual std::optional<ClipFormats> Formats() = 0;
    virtual std::optional<std::vector<uint8_t>> Data(const std::string& name) = 0;
    virtual std::optional<PixelBuffer> Image() = 0;
    virtual std::optional<std::string> Text() = 0;
};

// A clipboard that lives in this process: what the last Set put there.
class MemoryClipboard : public ClipboardBackend {
public:
    bool Set(ClipContent content) override;
    std::optional<ClipFormats> Formats() override;
    std::optional<std::vector<uint8_t>> Data(const std::string& name) override;
    std::optional<PixelBuffer> Image() override;
    std::optional<std::string> Text() override;

    // While unreachable, every call fails as a clipboard held by another program would.
    void SetReachable(bool on) { reachable = on; }

private:
    ClipContent content;
    bool reachable = true;
};

// Installs the process's clipboard; nullptr installs a fresh, empty in-memory one. Returns
// the backend now in use (owned by the platform layer).
ClipboardBackend& SetClipboardBackend(std::unique_ptr<ClipboardBackend> backend);
ClipboardBackend& Clipboard();
