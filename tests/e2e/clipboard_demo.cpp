// The desktop clipboard driven from the command line, for the end-to-end test:
//   copy <n>          puts a private "QRX-TZV" block of n pattern bytes, a small picture and a
//                     text on the clipboard, says "ready", serves other programs until one of
//                     them takes the clipboard, then says "lost" and ends
//   paste targets     prints what the clipboard offers: "data <name>", "image", "text" lines
//   paste text        writes the text as UTF-8
//   paste data <name> writes the bytes of one format
//   paste image       prints the picture: "<w>x<h>", then a line of 0xAARRGGBB pixels per row
//   pattern <n>       writes the n pattern bytes that copy puts on the clipboard
//   png               writes copy's picture as a PNG file
//   decode <file>     prints a PNG file as paste image does
// Exit status 1 when the clipboard has nothing of the kind (or can't be reached).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "imaging/PictureFile.h"
#include "platform/Clipboard.h"
#include "platform/window/WindowSystem.h"
#include "platform/window/X11Clipboard.h"

namespace {

// Not periodic at any transfer piece size, so a piece lost or repeated shows.
std::vector<uint8_t> Pattern(std::size_t n)
{
    std::vector<uint8_t> v(n);
    uint32_t x = 12345;
    for (std::size_t i = 0; i < n; i++) {
        x = x * 1103515245u + 12345u;
        v[i] = static_cast<uint8_t>(x >> 16);
    }
    return v;
}

// Translucent and transparent pixels, so that premultiplying on the way would show.
PixelBuffer Picture()
{
    PixelBuffer pb(3, 2);
    const uint32_t px[6] = {0xFFFF0000, 0x8000FF00, 0x00000000, 0xFF0000FF, 0x40102030, 0xFFFFFFFF};
    for (int i = 0; i < 6; i++) pb.pixels[i] = px[i];
    return pb;
}

const char* const kText = "Quillane clipboard: caf\xC3\xA9 \xE2\x9C\x93";

void Write(const std::vector<uint8_t>& bytes)
{
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

void PrintPicture(const PixelBuffer& pb)
{
    std::printf("%dx%d\n", pb.width, pb.height);
    for (int y = 0; y < pb.height; y++) {
        for (int x = 0; x < pb.width; x++) std::printf(x ? " %08x" : "%08x", pb.At(x, y));
        std::printf("\n");
    }
}

// Says "lost" and ends the loop once the clipboard is another program's.
class Watcher : public Wnd {
public:
    explicit Watcher(X11Clipboard& c) : clip(c) {}
    LResult WndProc(unsigned msg, WParam w, LParam l) override
    {
        if (msg == MSG_TIMER && !clip.Owns()) {
            std::printf("lost\n");
            std::fflush(stdout);
            WindowSystem::Get()->PostQuit(0);
            return 0;
        }
        return DefWndProc(msg, w, l);
    }

private:
    X11Clipboard& clip;
};

int Copy(WindowSystem& ws, X11Clipboard& clip, std::size_t n)
{
    ClipContent c;
    c.data["QRX-TZV"] = Pattern(n);
    c.image = Picture();
    c.text = kText;
    if (!clip.Set(std::move(c))) {
        std::fprintf(stderr, "clipboard_demo: could not take the clipboard\n");
        return 1;
    }
    Watcher watcher(clip);
    if (!watcher.CreateTopLevel("clipboard watcher", {0, 0, 10, 10})) return 3;
    watcher.SetTimer(1, 20);
    std::printf("ready\n");
    std::fflush(stdout);
    return ws.RunMessageLoop();
}

int Paste(X11Clipboard& clip, const std::string& what, const char* name)
{
    if (what == "targets") {
        std::optional<ClipFormats> f = clip.Formats();
        if (!f) return 1;
        for (const std::string& d : f->data) std::printf("data %s\n", d.c_str());
        if (f->image) std::printf("image\n");
        if (f->text) std::printf("text\n");
        return 0;
    }
    if (what == "text") {
        std::optional<std::string> t = clip.Text();
        if (!t) return 1;
        std::fwrite(t->data(), 1, t->size(), stdout);
        return 0;
    }
    if (what == "data" && name) {
        std::optional<std::vector<uint8_t>> d = clip.Data(name);
        if (!d) return 1;
        Write(*d);
        return 0;
    }
    if (what == "image") {
        std::optional<PixelBuffer> pb = clip.Image();
        if (!pb) return 1;
        PrintPicture(*pb);
        return 0;
    }
    return 2;
}

int Usage()
{
    std::fprintf(stderr, "usage: e2e_clipboard_demo copy <n> | paste targets|text|image|data <name> | "
                         "pattern <n> | png | decode <file>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) return Usage();
    const std::string mode = argv[1];
    if (mode == "pattern" && argc == 3) {
        Write(Pattern(std::strtoul(argv[2], nullptr, 10)));
        return 0;
    }
    if (mode == "png") {
        Write(PictureFile::EncPng(Picture()));
        return 0;
    }
    if (mode == "decode" && argc == 3) {
        std::ifstream in(argv[2], std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::optional<PixelBuffer> pb = PictureFile::DecPng(bytes);
        if (!pb) return 1;
        PrintPicture(*pb);
        return 0;
    }
    if ((mode != "copy" || argc != 3) && (mode != "paste" || argc < 3)) return Usage();

    std::string error;
    std::unique_ptr<WindowSystem> ws = WindowSystem::StartOnDisplay(error);
    if (!ws) {
        std::fprintf(stderr, "e2e_clipboard_demo: %s\n", error.c_str());
        return 2;
    }
    std::unique_ptr<X11Clipboard> clip = CreateX11Clipboard(*ws, {PictureFile::EncPng, PictureFile::DecPng});
    if (!clip) return 2;
    if (mode == "copy") return Copy(*ws, *clip, std::strtoul(argv[2], nullptr, 10));
    return Paste(*clip, argv[2], argc > 3 ? argv[3] : nullptr);
}
