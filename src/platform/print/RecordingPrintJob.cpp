/*
 * Implements the PrintJob hooks by storing the title, a new page for each OnBeginPage and a copy
 * of each band in the current page. Every hook then passes its step to Ok, which reports a failure
 * only at the step set by FailAt.
 */
#include "platform/print/RecordingPrintJob.h"

bool RecordingPrintJob::OnBeginDoc(const std::string& title, PrintResult& failure)
{
    failure = PrintResult::Failed;
    title_ = title;
    return Ok(Step::BeginDoc);
}

bool RecordingPrintJob::OnBeginPage()
{
    pages_.emplace_back();
    return Ok(Step::BeginPage);
}

bool RecordingPrintJob::OnPutBand(int x, int y, const PrintBand& band)
{
    Band b{x, y, band.width, band.height, {}};
    // Rows are copied width pixels at a time from stride-spaced source rows, so Band::At indexes
    // without padding; a 3×2 band with stride 4 keeps 6 pixels.
    b.pixels.reserve(size_t(band.width) * band.height);
    for (int row = 0; row < band.height; ++row) {
        const uint32_t* src = band.pixels + size_t(row) * band.stride;
        b.pixels.insert(b.pixels.end(), src, src + band.width);
    }
    // A band goes to the latest page, so OnBeginPage must have run first.
    pages_.back().bands.push_back(std::move(b));
    return Ok(Step::PutBand);
}

bool RecordingPrintJob::OnEndPage()
{
    return Ok(Step::EndPage);
}

bool RecordingPrintJob::OnEndDoc()
{
    finished_ = Ok(Step::EndDoc);
    return finished_;
}

void RecordingPrintJob::Discard()
{
    discarded_ = true;
}
