/*
 * Reads a picture list line by line and loads each source as PNG bytes. A source is either a file
 * beside the list or a picture drawn by DrawBuiltinPicture and encoded with EncodeArtPng. All the
 * pictures are packed as one resource payload, and the first bad line stops the build before
 * anything is written.
 */
#include "IresTool.h"

#include "ArtCanvas.h"
#include "BuiltinArt.h"

#include "imaging/PackedFile.h"
#include "imaging/ResFile.h"
#include "platform/FileIO.h"

#include <cstring>
#include <fstream>
#include <ostream>
#include <sstream>

namespace {

const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    // Only '/' separates folders: "data/icons/icons.txt" gives "data/icons", and a bare name gives
    // ".".
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

bool IsPng(const std::vector<uint8_t>& bytes)
{
    // The file needs more than the eight signature bytes, so a file holding the signature alone is
    // refused.
    return bytes.size() > sizeof kPngSignature &&
           std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) == 0;
}

// The bytes of one source, or an explanation in why.
bool LoadSource(const std::string& source, const std::string& folder, const std::string& font,
                std::vector<uint8_t>& bytes, std::string& why)
{
    // The only caller passes a source read as a word, so it is never empty.
    if (source[0] == '@') {
        BuiltinPicture pic;
        if (!DrawBuiltinPicture(source.substr(1), font, pic)) {
            why = "cannot draw '" + source + "' (unknown picture or unusable font " + font + ")";
            return false;
        }
        bytes = EncodeArtPng(pic.pixels, pic.width, pic.height);
        return true;
    }
    bytes = ReadWholeFile(folder + "/" + source);
    if (!IsPng(bytes)) why = source + " is not a PNG file";
    return why.empty();
}

} // namespace

int BuildIres(const std::string& outPath, const std::string& listPath, const std::string& fontPath,
              std::ostream& out, std::ostream& err)
{
    std::ifstream list(listPath);
    if (!list) {
        err << listPath << ": cannot be opened\n";
        return 1;
    }
    const std::string folder = FolderOf(listPath);
    std::vector<ResPicture> pictures;
    std::string line;
    for (int number = 1; std::getline(list, line); ++number) {
        std::istringstream words(line);
        std::string name, source, extra;
        // Blank lines fail the first read, and lines whose first word starts with '#' are
        // comments; both still count toward the line number.
        if (!(words >> name) || name[0] == '#') continue;
        std::string why;
        std::vector<uint8_t> bytes;
        if (!(words >> source) || (words >> extra)) why = "expected a name and a source";
        else LoadSource(source, folder, fontPath, bytes, why);
        if (!why.empty()) {
            err << listPath << ":" << number << ": " << why << "\n";
            return 1;
        }
        out << name << " " << bytes.size() << " bytes\n";
        pictures.push_back({name, std::move(bytes)});
    }
    // A list holding only comments and blank lines is refused.
    if (pictures.empty()) {
        err << listPath << ": no pictures listed\n";
        return 1;
    }
    const std::vector<uint8_t> payload = BuildResPayload(pictures);
    PackToFile(payload.data(), payload.size(), outPath, PackKinds::Resource);
    return 0;
}
