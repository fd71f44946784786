// The printer the user chose in print setup, kept in the settings file (section "Printer") so
// that it is the choice again at the next start.
#pragma once

#include <string>

struct PrinterRecord {
    std::string printer;  // a CUPS destination or kPdfFileDestination; empty: the default one
    std::string media;    // the paper's self-describing name; empty: the destination's default
    int orientation = 0;  // PaperOrientation

    static PrinterRecord Load();
    // Nonzero on success.
    int Save() const;
};
