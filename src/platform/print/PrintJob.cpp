/*
 * Keeps a job's calls in order: Idle, then InDoc, then pages that move between InPage and InDoc,
 * then Done. Each call is passed to the backend's hook. A call out of order, or a hook that fails,
 * stops the job as Failed and discards what was produced. Once the job is Done, every call answers
 * through Finished.
 */
#include "platform/print/PrintJob.h"

PrintResult PrintJob::Stop(PrintResult result)
{
    // Only a begun document has anything to drop; a Done job was already discarded or committed.
    if (state_ == State::InDoc || state_ == State::InPage) Discard();
    state_ = State::Done;
    result_ = result;
    return result;
}

PrintResult PrintJob::Step(State next, bool ok)
{
    if (!ok) return Stop(PrintResult::Failed);
    state_ = next;
    return PrintResult::Ok;
}

// A cancelled or failed job keeps answering so, so that the caller's loop ends the same way
// wherever it was; a finished job takes no second document.
PrintResult PrintJob::Finished() const
{
    // After a successful EndDoc, result_ is Ok, so a later call answers Failed.
    return result_ == PrintResult::Ok ? PrintResult::Failed : result_;
}

PrintResult PrintJob::BeginDoc(const std::string& title)
{
    if (state_ == State::Done) return Finished();
    if (state_ != State::Idle) return Stop(PrintResult::Failed);
    PrintResult failure = PrintResult::Failed;
    // The hook may report Cancelled, for example when no file was chosen.
    if (!OnBeginDoc(title, failure)) {
        state_ = State::Done;  // nothing was begun, so nothing is discarded
        result_ = failure;
        return failure;
    }
    state_ = State::InDoc;
    return PrintResult::Ok;
}

PrintResult PrintJob::BeginPage()
{
    if (state_ == State::Done) return Finished();
    if (state_ != State::InDoc) return Stop(PrintResult::Failed);
    return Step(State::InPage, OnBeginPage());
}

PrintResult PrintJob::PutBand(int x, int y, const PrintBand& band)
{
    if (state_ == State::Done) return Finished();
    // Requiring stride >= width keeps the rows from overlapping.
    const bool valid = band.pixels && band.width > 0 && band.height > 0 && band.stride >= band.width;
    if (state_ != State::InPage || !valid) return Stop(PrintResult::Failed);
    return Step(State::InPage, OnPutBand(x, y, band));
}

PrintResult PrintJob::EndPage()
{
    if (state_ == State::Done) return Finished();
    if (state_ != State::InPage) return Stop(PrintResult::Failed);
    return Step(State::InDoc, OnEndPage());
}

PrintResult PrintJob::EndDoc()
{
    if (state_ == State::Done) return Finished();
    if (state_ != State::InDoc) return Stop(PrintResult::Failed);
    // The state is still InDoc here, so Stop calls Discard.
    if (!OnEndDoc()) return Stop(PrintResult::Failed);
    state_ = State::Done;
    result_ = PrintResult::Ok;
    return PrintResult::Ok;
}

void PrintJob::Cancel()
{
    // A finished job keeps its result; a cancel after Done changes nothing.
    if (state_ != State::Done) Stop(PrintResult::Cancelled);
}
