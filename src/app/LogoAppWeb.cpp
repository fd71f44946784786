// The product's web pages. Only the program's own keys lead anywhere, so no outside text can
// choose what the desktop's opener is given.
#include "app/LogoApp.h"

#include "platform/MessageBox.h"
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
    {"help", "/help"},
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

std::string LogoApp::WebPageAddress(const std::string& key)
{
    for (const WebPage& page : kPages)
        if (key == page.key) return std::string(QUILLANE_WEB_SITE) + page.path;
    return {};
}

void LogoApp::OpenWebPage(const std::string& key)
{
    const std::string address = WebPageAddress(key);
    if (address.empty()) return;
    if (!opener_ || !opener_(address)) ShowMessage("Please visit " + SiteName() + " website", MsgOk);
}
