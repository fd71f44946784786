#include "app/Recovery.h"

#include "app/LogoApp.h"
#include "platform/FileError.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "scene/PqScene.h"

#include <cstdio>
#include <exception>

namespace {

constexpr const char* kPrefix = "recovered-";
constexpr const char* kExt = ".ql4";
constexpr const char* kSection = "Recovery";
constexpr const char* kOffered = "offered";

bool IsCopyName(const std::string& name)
{
    return name.rfind(kPrefix, 0) == 0 && FileExtension(name) == kExt;
}

// Whether copy a was kept after copy b, by their names: the time, then the number a second
// copy of the same second gets ("…-014502-2.ql4" after "…-014502.ql4").
bool KeptAfter(const std::string& a, const std::string& b) { return FileTitle(a) > FileTitle(b); }

// A second copy within the same second gets a number of its own, and so does one whose name
// a copy offered and removed in that second had: a name no later than the last offered one
// would never be offered.
std::string FreePath(const std::string& folder, std::time_t t)
{
    const std::string name = Recovery::NameFor(t);
    const std::string offered = Settings::GetString(kSection, kOffered, "");
    std::string path = JoinPath(folder, name);
    for (int i = 2; FileExists(path) || !KeptAfter(FileName(path), offered); i++)
        path = JoinPath(folder, FileTitle(name) + "-" + std::to_string(i) + kExt);
    return path;
}

} // namespace

std::string Recovery::NameFor(std::time_t t)
{
    std::tm local{};
    localtime_r(&t, &local);
    char buf[64];
    std::strftime(buf, sizeof buf, "%Y-%m-%d-%H%M%S", &local);
    return std::string(kPrefix) + buf + kExt;
}

std::string Recovery::Keep(PqScene& doc, const std::string& origin)
{
    if (!doc.IsModified()) return "";
    const std::string folder = UserDataDir();
    std::string why;
    if (MakeDirs(folder)) {
        const std::string path = FreePath(folder, std::time(nullptr));
        try {
            doc.Save(path);
            if (!origin.empty()) Settings::WriteString(kSection, FileName(path), origin);
            std::fprintf(stderr, "quillane: the unsaved work was kept in %s\n", path.c_str());
            return path;
        } catch (const FileError& e) {
            why = e.reason();
        } catch (const std::exception& e) {
            // The program is ending on a failure; whatever else fails now only gets said.
            why = e.what();
        }
    } else {
        why = "The folder " + folder + " could not be made";
    }
    std::fprintf(stderr, "quillane: the unsaved work could not be kept: %s\n", why.c_str());
    return "";
}

std::string Recovery::Pending()
{
    const std::string offered = Settings::GetString(kSection, kOffered, "");
    std::string newest;
    for (const std::string& name : ListFiles(UserDataDir()))
        if (IsCopyName(name) && KeptAfter(name, offered) && KeptAfter(name, newest)) newest = name;
    return newest.empty() ? "" : JoinPath(UserDataDir(), newest);
}

std::string Recovery::OriginOf(const std::string& copy)
{
    return Settings::GetString(kSection, FileName(copy), "");
}

Recovery::Copy Recovery::Offer()
{
    const std::string path = Pending();
    if (path.empty()) return {};
    Settings::WriteString(kSection, kOffered, FileName(path));
    const std::string origin = OriginOf(path);
    const std::string work = origin.empty() ? "your work" : "your work on " + origin;
    const std::string question = std::string(LogoApp::kAppName) + " ended before " + work +
                                 " was saved. A copy of it was kept in:\n" + path +
                                 "\nWould you like to open it?";
    if (ShowMessage(question, MsgYesNo, MsgIconQuestion) == IdYes) return {path, origin};
    // Declined: the copy is of no more use, and the folder does not fill with them.
    Discard(path);
    return {};
}

void Recovery::Discard(const std::string& copy)
{
    if (!OriginOf(copy).empty()) Settings::WriteString(kSection, FileName(copy), "");
    if (FileExists(copy) && !RemoveFile(copy))
        std::fprintf(stderr, "quillane: the recovered copy %s could not be removed\n", copy.c_str());
}

std::string Recovery::TitleFor(const std::string& origin)
{
    return (origin.empty() ? std::string("New Project") : FileName(origin)) + " (recovered)";
}
