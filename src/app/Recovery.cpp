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

// A second copy within the same second gets a number of its own.
std::string FreePath(const std::string& folder, std::time_t t)
{
    const std::string name = Recovery::NameFor(t);
    std::string path = JoinPath(folder, name);
    for (int i = 2; FileExists(path); i++)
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

std::string Recovery::Keep(PqScene& doc)
{
    if (!doc.IsModified()) return "";
    const std::string folder = UserDataDir();
    std::string why;
    if (MakeDirs(folder)) {
        const std::string path = FreePath(folder, std::time(nullptr));
        try {
            doc.Save(path);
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
        if (IsCopyName(name) && name > offered && name > newest) newest = name;
    return newest.empty() ? "" : JoinPath(UserDataDir(), newest);
}

std::string Recovery::Offer()
{
    const std::string path = Pending();
    if (path.empty()) return "";
    Settings::WriteString(kSection, kOffered, FileName(path));
    const std::string question = std::string(LogoApp::kAppName) +
                                 " ended before your work was saved. A copy of it was kept in:\n" + path +
                                 "\nWould you like to open it?";
    return ShowMessage(question, MsgYesNo, MsgIconQuestion) == IdYes ? path : "";
}
