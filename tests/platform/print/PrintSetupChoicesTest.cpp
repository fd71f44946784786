/*
 * Tests for PrintSetupChoices, which turns a PrinterRecord and a PrintService into a destination,
 * paper and orientation selection and gives that choice back as a record. With no scheduler and
 * LANG set to en_US, the PDF file is the only destination and Letter is the locale's paper.
 */
#include "platform/print/PrintSetupChoices.h"

#include "support/EnvVar.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

TEST(PrintSetupChoices, StartFromTheRecordAndGiveTheChoiceBack)
{
    TempDir dir("quillane-cups");
    const PrintService service(dir.file("no-scheduler.sock"), 0.2);
    EnvVar all("LC_ALL", nullptr), paper("LC_PAPER", nullptr), lang("LANG", "en_US.UTF-8");
    const struct {
        PrinterRecord record;
        const char* paper;  // the paper chosen at the start
        int orientation;
        const char* notice = "";  // a stored paper that is gone is not replaced silently
    } cases[] = {
        {{"", "", kPortrait}, "na_letter_8.5x11in", kPortrait},  // nothing stored: the locale's paper
        {{"a printer that is gone", "iso_a5_148x210mm", kLandscape}, "iso_a5_148x210mm", kLandscape},
        {{kPdfFileDestination, "a paper nobody has", 9}, "na_letter_8.5x11in", kPortrait,
         "The paper \"a paper nobody has\" is not offered by \"Print to PDF file\" any more, so its default paper "
         "\"Letter\" is used instead."},
    };
    // A printer that is gone still maps to destination 0, an orientation of 9 is read as portrait,
    // and Record always names the PDF destination.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record.printer + "/" + c.record.media);
        PrintSetupChoices choices(service, c.record);
        ASSERT_EQ(choices.Destinations().size(), 1u);
        EXPECT_EQ(choices.Destination(), 0);
        EXPECT_EQ(choices.Papers()[choices.Paper()].name, c.paper);
        EXPECT_EQ(choices.Orientation(), c.orientation);
        EXPECT_EQ(choices.Notice(), c.notice);
        const PrinterRecord r = choices.Record();
        EXPECT_EQ(r.printer, kPdfFileDestination);
        EXPECT_EQ(r.media, c.paper);
    }

    // This starts from an empty record. SelectPaper(0) takes the first listed paper, which is A4,
    // and the out-of-range paper 99 and destination 5 leave the choice as it was.
    PrintSetupChoices choices(service, {});
    choices.SelectPaper(0);
    choices.SelectPaper(99);     // out of range: ignored
    choices.SelectDestination(5);
    choices.SelectOrientation(kLandscape);
    const PrinterRecord r = choices.Record();
    EXPECT_EQ(r.media, "iso_a4_210x297mm");
    EXPECT_EQ(r.orientation, kLandscape);
}
