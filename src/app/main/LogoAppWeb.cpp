// The product's web pages and the program's own help page. Only the program's own keys lead
// anywhere, so no outside text can choose what the desktop's opener is given.
#include "app/main/LogoApp.h"

#include <cerrno>

#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/Str.h"

namespace {

struct WebPage {
    const char* key;
    const char* path;
};

constexpr WebPage kPages[] = {
    {"home", "/"},
    {"support", "/support"},
    {"facebook", "/community"},
    {"last", "/download/latest"},
    {"webp", "/help/web-image-formats"},
};

// The site's name as the failure message shows it: its host in capitals.
std::string SiteName()
{
    std::string site = QUILLANE_WEB_SITE;
    const size_t scheme = site.find("://");
    if (scheme != std::string::npos) site.erase(0, scheme + 3);
    const size_t slash = site.find('/');
    if (slash != std::string::npos) site.erase(slash);
    return ToUpperAscii(site);
}

}  // namespace

std::string LogoApp::HelpPagePath() { return ProgramPath("\\help\\index.html"); }

std::string LogoApp::WebPageAddress(const std::string& key)
{
    // The help ships with the program, so it reads the same offline and matches this version.
    if (key == "help") return HelpPagePath();
    for (const WebPage& page : kPages)
        if (key == page.key) return std::string(QUILLANE_WEB_SITE) + page.path;
    return {};
}

void LogoApp::OpenWebPage(const std::string& key)
{
    const std::string address = WebPageAddress(key);
    if (address.empty()) return;
    if (key == "help") {
        OpenHelpPage(address);
        return;
    }
    if (!opener_ || !opener_(address)) ShowMessage("Please visit " + SiteName() + " website", MsgOk);
}

void LogoApp::OpenHelpPage(const std::string& path)
{
    if (!FileExists(path)) {
        ShowMessage("The help page could not be opened: " + path +
                        " is missing. Installing the program again brings it back.",
                    MsgOk, MsgIconError);
        return;
    }
    const OpenResult r = opener_ ? opener_(path) : OpenResult{OpenResult::NotStarted, ENOENT};
    if (!r)
        ShowMessage("The help page could not be opened: " + r.Why() + ". You can open it in your web browser: " + path,
                    MsgOk, MsgIconError);
}
