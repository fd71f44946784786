/*
 * Reads and writes the printer record in one settings section, one key per field; Load falls back
 * to empty names and portrait when a key is absent.
 */
#include "platform/print/PrinterRecord.h"

#include "platform/Settings.h"
#include "platform/print/PaperSize.h"

namespace {
const char* const kSection = "Printer";
}

PrinterRecord PrinterRecord::Load()
{
    PrinterRecord r;
    r.printer = Settings::GetString(kSection, "name", "");
    r.media = Settings::GetString(kSection, "media", "");
    // Any stored orientation other than kLandscape, including an unknown value, loads as portrait.
    r.orientation = Settings::GetInt(kSection, "orientation", kPortrait) == kLandscape ? kLandscape : kPortrait;
    return r;
}

int PrinterRecord::Save() const
{
    // The && stops at the first failed write, so the later keys keep their old values and Save
    // answers 0.
    return Settings::WriteString(kSection, "name", printer) && Settings::WriteString(kSection, "media", media) &&
           Settings::WriteInt(kSection, "orientation", orientation);
}
