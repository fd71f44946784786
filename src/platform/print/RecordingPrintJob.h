// A print job that keeps what it receives, for tests: the documents, their pages and every
// band with its position and a copy of its pixels. It can be told to fail at a chosen step, as
// a printer that runs out of paper would.
#pragma once

#include "platform/print/PrintJob.h"

#include <vector>

class RecordingPrintJob : public PrintJob {
public:
    struct Band {
        int x = 0, y = 0, width = 0, height = 0;
        std::vector<uint32_t> pixels;  // width × height, rows top-down, no padding
        uint32_t At(int px, int py) const { return pixels[size_t(py) * width + px]; }
    };
    struct Page {
        std::vector<Band> bands;
    };

    explicit RecordingPrintJob(const PageCaps& caps) : PrintJob(caps) {}

    enum class Step { None, BeginDoc, BeginPage, PutBand, EndPage, EndDoc };
    // The step that fails from now on (None: nothing fails), and what the device says of it.
    void FailAt(Step step, std::string why = "")
    {
        failAt_ = step;
        why_ = std::move(why);
    }

    const std::string& Title() const { return title_; }
    const std::vector<Page>& Pages() const { return pages_; }
    bool Finished() const { return finished_; }   // EndDoc went through
    bool Discarded() const { return discarded_; } // the job was dropped after it began

protected:
    bool OnBeginDoc(const std::string& title, PrintResult& failure) override;
    bool OnBeginPage() override;
    bool OnPutBand(int x, int y, const PrintBand& band) override;
    bool OnEndPage() override;
    bool OnEndDoc() override;
    void Discard() override;

private:
    bool Ok(Step step) { return failAt_ != step || Fail(why_); }

    Step failAt_ = Step::None;
    std::string why_;
    std::string title_;
    std::vector<Page> pages_;
    bool finished_ = false, discarded_ = false;
};
