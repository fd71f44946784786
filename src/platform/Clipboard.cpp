/*
 * Keeps the in-memory clipboard and the process-wide backend slot. Every MemoryClipboard call
 * answers nothing or fails while reachable is off. Clipboard() hands out whichever backend
 * SetClipboardBackend last installed.
 */
#include "platform/Clipboard.h"

#include <algorithm>

bool ClipFormats::HasData(const std::string& name) const
{
    return std::find(data.begin(), data.end(), name) != data.end();
}

bool MemoryClipboard::Set(ClipContent c)
{
    if (!reachable)
        return false;
    content = std::move(c);
    return true;
}

std::optional<ClipFormats> MemoryClipboard::Formats()
{
    if (!reachable)
        return std::nullopt;
    ClipFormats f;
    // Names come out in the map's sorted order, not the order in which they were set.
    for (const auto& entry : content.data)
        f.data.push_back(entry.first);
    f.image = content.image.has_value();
    f.text = content.text.has_value();
    return f;
}

std::optional<std::vector<uint8_t>> MemoryClipboard::Data(const std::string& name)
{
    auto it = content.data.find(name);
    if (!reachable || it == content.data.end())
        return std::nullopt;
    return it->second;
}

std::optional<PixelBuffer> MemoryClipboard::Image()
{
    if (!reachable)
        return std::nullopt;
    return content.image;
}

std::optional<std::string> MemoryClipboard::Text()
{
    if (!reachable)
        return std::nullopt;
    return content.text;
}

namespace {

std::unique_ptr<ClipboardBackend>& Current()
{
    // Created on first use, so Clipboard() works before any backend has been set.
    static std::unique_ptr<ClipboardBackend> current = std::make_unique<MemoryClipboard>();
    return current;
}

}  // namespace

ClipboardBackend& SetClipboardBackend(std::unique_ptr<ClipboardBackend> backend)
{
    // The previous backend is destroyed here, so references returned by earlier calls must not be
    // used afterwards.
    Current() = backend ? std::move(backend) : std::make_unique<MemoryClipboard>();
    return *Current();
}

ClipboardBackend& Clipboard()
{
    return *Current();
}
