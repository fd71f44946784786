// Unsaved work kept when the program ends without a chance to ask: the display was lost, a
// signal ended it, or the fatal-error report did. The copy goes to the user's data folder
// under a name with the date and time, or, when that folder cannot be written, to the
// project's folder, the home folder or the temporary folder. Every start offers each kept
// copy, naming where it is and the project it was the work of, until the user opens it and
// saves the work, or discards it.
#pragma once

#include <ctime>
#include <string>
#include <vector>

class PqScene;

class Recovery {
public:
    // The copy the user chose to open and the project file it was the work of (empty for
    // work that was never saved).
    struct Copy {
        std::string path, origin;
    };

    // Writes a modified document as a recovery copy under a name no other copy has (two
    // copies ending in the same second each keep their own), remembers origin (the project
    // file the document belongs to) with it and says where on standard error. Answers the
    // copy's path, empty when there was nothing to keep or it could not be kept anywhere.
    static std::string Keep(PqScene& doc, const std::string& origin = "");
    // Every copy kept and not yet discarded, newest first.
    static std::vector<std::string> Pending();
    // The project file a copy was kept from, empty when it was new work.
    static std::string OriginOf(const std::string& copy);
    // Offers the pending copies in turn, newest first: "Open" answers that copy (which stays
    // until its work is saved), "Later" keeps it for the next start, "Discard" removes it.
    static Copy Offer();
    // Removes a copy whose work was saved or given up, and what was remembered with it.
    static void Discard(const std::string& copy);
    // The window title's name for a copy's work: "logo.ql4 (recovered)".
    static std::string TitleFor(const std::string& origin);
    // The name of a copy kept at time t (local time): "recovered-2026-12-17-014502.ql4".
    static std::string NameFor(std::time_t t);
};
