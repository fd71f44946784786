// What the scheduler says of a printer and of a job on it, over an open connection: whether the
// printer takes jobs now, and how a job it took has ended. Each answer is a sentence for the
// user when something is wrong, empty when all is well.
#pragma once

#include <string>

typedef struct _http_s http_t;

class CupsJobWatch {
public:
    CupsJobWatch(http_t* http, std::string printer) : http_(http), printer_(std::move(printer)) {}

    // Why the printer cannot print now (stopped, not accepting jobs, unknown); empty when it can.
    std::string Refusal() const;
    // Follows job id until it is done, has failed or seconds have passed (then it is the
    // printer's to finish). Why it failed; empty when it printed or is still printing.
    std::string Follow(int id, double seconds) const;

private:
    struct Printer {
        bool answered = false, known = false, stopped = false, accepting = false;
        std::string why;      // " (its message or state reasons)", or empty
        std::string message;  // its own last words
        std::string error;  // the scheduler's word when it did not answer
    };
    Printer Ask() const;
    std::string PrinterUri() const;

    http_t* http_;
    std::string printer_;
};
