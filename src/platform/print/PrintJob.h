// One print job as the program sends it: a document of pages, each page put together from
// bands of pixels at device positions. The base class keeps the order of the steps and the
// cancellation; each backend (PDF file, CUPS printer, the recording one of the tests) only
// carries them out.
#pragma once

#include <cstdint>
#include <string>

enum class PrintResult {
    Ok,
    Cancelled,  // the user stopped it (or declined to choose a file); nothing is printed
    Failed,     // the device or the file failed; nothing is printed
};

// The page as the device offers it, in device pixels.
struct PageCaps {
    int width = 0, height = 0;            // the printable area
    int dpi = 0;                          // device pixels per inch, across and down
    int offsetX = 0, offsetY = 0;         // the printable area's top-left on the sheet
    int paperWidth = 0, paperHeight = 0;  // the whole sheet
};

// Rows of 32-bit pixels 0x00RRGGBB (the top byte is ignored), top row first.
struct PrintBand {
    const uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    int stride = 0;  // pixels from the start of one row to the next
};

class PrintJob {
public:
    explicit PrintJob(const PageCaps& caps) : caps_(caps) {}
    virtual ~PrintJob() = default;
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    const PageCaps& Caps() const { return caps_; }
    // Why the job failed, in the device's words, when it said; empty otherwise.
    const std::string& FailureText() const { return failureText_; }

    PrintResult BeginDoc(const std::string& title);
    PrintResult BeginPage();
    // x, y: the band's top-left in the printable area. What falls outside it is clipped.
    PrintResult PutBand(int x, int y, const PrintBand& band);
    PrintResult EndPage();
    PrintResult EndDoc();
    // Stops the job: what was sent so far is dropped and every later step answers Cancelled.
    void Cancel();

protected:
    // Each returns true on success; after a false the job is dropped through Discard.
    virtual bool OnBeginDoc(const std::string& title, PrintResult& failure) = 0;
    virtual bool OnBeginPage() = 0;
    virtual bool OnPutBand(int x, int y, const PrintBand& band) = 0;
    virtual bool OnEndPage() = 0;
    virtual bool OnEndDoc() = 0;
    // Drops whatever the document has produced so far.
    virtual void Discard() = 0;
    // For the step that fails: false, with the reason kept for the user.
    bool Fail(std::string text)
    {
        failureText_ = std::move(text);
        return false;
    }

private:
    enum class State { Idle, InDoc, InPage, Done };
    PrintResult Stop(PrintResult result);
    PrintResult Step(State next, bool ok);
    PrintResult Finished() const;

    PageCaps caps_;
    State state_ = State::Idle;
    PrintResult result_ = PrintResult::Ok;  // how the job ended
    std::string failureText_;
};
