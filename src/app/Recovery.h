// Unsaved work kept when the program ends without a chance to ask: the display was lost, or
// the fatal-error report ended the program. The copy goes to the user's data folder under a
// name with the date and time, and the next start offers to open it.
#pragma once

#include <ctime>
#include <string>

class PqScene;

class Recovery {
public:
    // Writes a modified document as a recovery copy and says where on standard error.
    // Answers the copy's path, empty when there was nothing to keep or it could not be kept.
    static std::string Keep(PqScene& doc);
    // The newest copy that no earlier start has offered, empty when there is none.
    static std::string Pending();
    // Asks whether to open the pending copy and records it as offered, whatever the answer.
    // Answers its path when the user chose to open it.
    static std::string Offer();
    // The name of a copy kept at time t (local time): "recovered-2026-12-17-014502.ql4".
    static std::string NameFor(std::time_t t);
};
