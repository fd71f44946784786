// The progress dialog of an open or a save that runs longer than a moment: the wait cursor
// from the start, the dialog from the first step after kShowAfter milliseconds, both gone
// however the work ends. Without an owner window nothing is shown.
#pragma once

#include <cstdint>
#include <string>

class Wnd;

class FileProgress {
public:
    static constexpr uint64_t kShowAfter = 400;

    FileProgress(Wnd* owner, std::string text);
    ~FileProgress();
    FileProgress(const FileProgress&) = delete;
    FileProgress& operator=(const FileProgress&) = delete;

    // The work is done up to percent. false once the user has asked to stop.
    bool Step(int percent);
    bool Stopped() const { return stopped_; }

private:
    Wnd* owner_;
    std::string text_;
    uint64_t start_;
    bool shown_ = false;
    bool stopped_ = false;
};
