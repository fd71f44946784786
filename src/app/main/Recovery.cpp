#include "app/main/Recovery.h"

#include "app/main/LogoApp.h"
#include "platform/FileError.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "scene/PqScene.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr const char* kPrefix = "recovered-";
constexpr const char* kExt = ".ql4";
constexpr const char* kSection = "Recovery";
// The copies kept outside the data folder, one full path a line.
constexpr const char* kElsewhere = "elsewhere";

bool IsCopyName(const std::string& name)
{
    return name.rfind(kPrefix, 0) == 0 && FileExtension(name) == kExt;
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> Elsewhere() { return SplitLines(Settings::GetString(kSection, kElsewhere, "")); }

void SetElsewhere(const std::vector<std::string>& paths)
{
    std::string text;
    for (const std::string& p : paths) text += p + "\n";
    if (text.empty()) Settings::Remove(kSection, kElsewhere);
    else Settings::WriteString(kSection, kElsewhere, text);
}

std::string TempFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

// Where a copy may go, in order: the data folder, then places the user finds it in.
std::vector<std::string> Places(const std::string& origin)
{
    std::vector<std::string> places{UserDataDir()};
    if (!origin.empty()) places.push_back(FolderOf(origin));
    places.push_back(HomeDir());
    places.push_back(TempFolder());
    return places;
}

// Creates an empty file of a name no copy has in folder, for the copy kept at t: a second
// copy of the same second, here or in another running program, gets a number of its own
// ("…-014502-2.ql4"). Empty, with errno's reason in why, when the folder takes no file.
std::string Reserve(const std::string& folder, std::time_t t, std::string& why)
{
    const std::string name = Recovery::NameFor(t);
    for (int i = 1; i < 1000; i++) {
        const std::string path = JoinPath(folder, i == 1 ? name : FileTitle(name) + "-" + std::to_string(i) + kExt);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        if (errno != EEXIST) {
            why = FileErrorReason(errno, true);
            return "";
        }
    }
    why = "Too many copies were kept in the same second";
    return "";
}

// Writes doc to a reserved name in folder; the path, or empty with the reason in why.
std::string KeepIn(PqScene& doc, const std::string& folder, std::string& why)
{
    const std::string path = Reserve(folder, std::time(nullptr), why);
    if (path.empty()) return "";
    try {
        doc.Save(path);
        return path;
    } catch (const FileError& e) {
        why = e.reason();
    } catch (const std::exception& e) {
        // The program is ending on a failure; whatever else fails now only gets said.
        why = e.what();
    }
    RemoveFile(path);
    return "";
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
    MakeDirs(UserDataDir());
    for (const std::string& folder : Places(origin)) {
        std::string why;
        const std::string path = KeepIn(doc, folder, why);
        if (path.empty()) {
            std::fprintf(stderr, "quillane: the unsaved work could not be kept in %s: %s\n", folder.c_str(), why.c_str());
            continue;
        }
        if (!origin.empty()) Settings::WriteString(kSection, FileName(path), origin);
        if (folder != UserDataDir()) {
            std::vector<std::string> elsewhere = Elsewhere();
            elsewhere.push_back(path);
            SetElsewhere(elsewhere);
        }
        std::fprintf(stderr, "quillane: the unsaved work was kept in %s\n", path.c_str());
        return path;
    }
    std::fprintf(stderr, "quillane: the unsaved work could not be kept anywhere\n");
    return "";
}

std::vector<std::string> Recovery::Pending()
{
    std::vector<std::string> copies;
    for (const std::string& name : ListFiles(UserDataDir()))
        if (IsCopyName(name)) copies.push_back(JoinPath(UserDataDir(), name));
    for (const std::string& path : Elsewhere())
        if (IsCopyName(FileName(path)) && FileExists(path)) copies.push_back(path);
    // A name reserved by a program that ended before its copy was written holds nothing.
    copies.erase(std::remove_if(copies.begin(), copies.end(), [](const std::string& p) { return Stat(p).size <= 0; }),
                 copies.end());
    std::sort(copies.begin(), copies.end(),
              [](const std::string& a, const std::string& b) { return FileTitle(a) > FileTitle(b); });
    return copies;
}

std::string Recovery::OriginOf(const std::string& copy)
{
    return Settings::GetString(kSection, FileName(copy), "");
}

Recovery::Copy Recovery::Offer()
{
    for (const std::string& path : Pending()) {
        const std::string origin = OriginOf(path);
        const std::string work = origin.empty() ? "your work" : "your work on " + origin;
        MessageRequest ask;
        ask.text = std::string(LogoApp::kAppName) + " ended before " + work + " was saved. A copy of it was kept in:\n" +
                   path + "\nOpen it now, keep it for later, or discard it?";
        // Closing the box keeps the copy, as "Later" does.
        ask.buttons = MsgYesNoCancel;
        ask.icon = MsgIconQuestion;
        ask.named = {{IdYes, "Open"}, {IdCancel, "Later"}, {IdNo, "Discard"}};
        const int answer = ShowMessage(ask);
        if (answer == IdYes) return {path, origin};
        if (answer == IdNo) Discard(path);
    }
    return {};
}

void Recovery::Discard(const std::string& copy)
{
    if (copy.empty()) return;
    Settings::Remove(kSection, FileName(copy));
    std::vector<std::string> elsewhere = Elsewhere();
    const auto gone = std::remove(elsewhere.begin(), elsewhere.end(), copy);
    if (gone != elsewhere.end()) {
        elsewhere.erase(gone, elsewhere.end());
        SetElsewhere(elsewhere);
    }
    if (FileExists(copy) && !RemoveFile(copy))
        std::fprintf(stderr, "quillane: the recovered copy %s could not be removed\n", copy.c_str());
}

std::string Recovery::TitleFor(const std::string& origin)
{
    return (origin.empty() ? std::string("New Project") : FileName(origin)) + " (recovered)";
}
