// What a command at a layer boundary (open, save, export, import, clipboard) gives back: done
// (perhaps with a word the user should read), stopped by the user, or failed with the message
// the user is shown and, on a line of its own, the reason. The layers below never show messages themselves; the application shows a
// failed result, so programs without a window (the data tool, the fuzz targets) stay quiet.
#pragma once

#include <string>

struct [[nodiscard]] Outcome {
    bool ok = true;
    std::string message;  // what failed ("File could not be saved: " and the path)
    std::string reason;   // why, in a few words; may be empty
    bool severe = false;  // shown with the error icon

    static Outcome Done() { return Outcome{}; }
    static Outcome Failed(std::string message, std::string reason = "")
    {
        return Outcome{false, std::move(message), std::move(reason), false};
    }
    static Outcome Severe(std::string message, std::string reason = "")
    {
        return Outcome{false, std::move(message), std::move(reason), true};
    }
    // Done, with something the user should know of what was done.
    static Outcome Noted(std::string message) { return Outcome{true, std::move(message), "", false}; }
    // Not done, with nothing to say: the user cancelled, or a traced call failed and has
    // been reported already, or a refusal was said before (a library that failed to load).
    static Outcome Stopped() { return Outcome{false, "", "", false}; }

    explicit operator bool() const { return ok; }
    bool IsStopped() const { return !ok && message.empty(); }
    // The message with the reason on a second line; empty for a result that says nothing.
    std::string Text() const;
};
