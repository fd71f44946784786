// Unsaved work kept when the program ends without a chance to ask: the display was lost, or
// the fatal-error report ended the program. The copy goes to the user's data folder under a
// name with the date and time, and the next start offers to open it, naming the project it
// was the work of. A copy goes once it has been opened or declined.
#pragma once

#include <ctime>
#include <string>

class PqScene;

class Recovery {
public:
    // The copy the user chose to open and the project file it was the work of (empty for
    // work that was never saved).
    struct Copy {
        std::string path, origin;
    };

    // Writes a modified document as a recovery copy, remembers origin (the project file the
    // document belongs to) with it and says where on standard error. Answers the copy's
    // path, empty when there was nothing to keep or it could not be kept.
    static std::string Keep(PqScene& doc, const std::string& origin = "");
    // The newest copy that no earlier start has offered, empty when there is none.
    static std::string Pending();
    // The project file a copy was kept from, empty when it was new work.
    static std::string OriginOf(const std::string& copy);
    // Asks whether to open the pending copy and records it as offered, whatever the answer;
    // a declined copy is removed. Answers the copy when the user chose to open it.
    static Copy Offer();
    // Removes a copy that has been opened, and what was remembered with it.
    static void Discard(const std::string& copy);
    // The window title's name for a copy's work: "logo.ql4 (recovered)".
    static std::string TitleFor(const std::string& origin);
    // The name of a copy kept at time t (local time): "recovered-2026-12-17-014502.ql4".
    static std::string NameFor(std::time_t t);
};
