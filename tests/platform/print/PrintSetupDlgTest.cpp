/*
 * UI tests that drive PrintSetupDlg with scripted input. The script given to hb->Script acts on
 * the dialog while PrintSetupDlg::Run shows it, and Run returns once Escape or OK ends it. The
 * fixture points the service at a missing socket and sets LANG to en_US, so the PDF file is the
 * only destination and Letter is the locale's paper. The record saved before each run decides
 * which paper the dialog selects first, and PrinterRecord::Load afterwards shows what the dialog
 * stored.
 */
#include "platform/MessageBox.h"
#include "platform/print/PrintSetupDlg.h"
#include "platform/ui/ComboBox.h"

#include "platform/ui/UiShots.h"
#include "platform/ui/UiTestSupport.h"
#include "support/EnvVar.h"
#include "support/TempDir.h"

namespace {

class PrintSetupDlgTest : public UiTest {
protected:
    static ComboBox* List(Dialog* d, int id) { return d->Item<ComboBox>(id); }
    // This is null when the active window is not a PrintSetupDlg, and each script checks that
    // before using it.
    static PrintSetupDlg* Active() { return dynamic_cast<PrintSetupDlg*>(Wnd::GetActive()); }

    TempDir dir_{"quillane-setup"};
    const PrintService service_{dir_.file("no-scheduler.sock"), 0.2};
    EnvVar all_{"LC_ALL", nullptr}, paper_{"LC_PAPER", nullptr}, lang_{"LANG", "en_US.UTF-8"};
};

} // namespace

TEST_F(PrintSetupDlgTest, OkStoresTheChoiceAndCancelKeepsTheRecord)
{
    ASSERT_NE((PrinterRecord{kPdfFileDestination, "iso_a4_210x297mm", kPortrait}.Save()), 0);

    hb->Script([&] {
        PrintSetupDlg* d = Active();
        ASSERT_TRUE(d);
        ComboBox* printers = List(d, PrintSetupDlg::IDC_PRINTER);
        ASSERT_EQ(printers->GetCount(), 1);
        EXPECT_EQ(printers->GetItemText(printers->GetCurSel()), kPdfFileDestination);
        ComboBox* papers = List(d, PrintSetupDlg::IDC_PAPER);
        EXPECT_EQ(papers->GetItemText(papers->GetCurSel()), "A4");  // the stored paper, not the locale's
        EXPECT_EQ(List(d, PrintSetupDlg::IDC_ORIENTATION)->GetItemText(0), "Portrait");
        // Landscape is chosen and then dropped with Escape; the Load after Run must still read
        // portrait.
        List(d, PrintSetupDlg::IDC_ORIENTATION)->SetCurSel(kLandscape);
        Key(VKEY_ESCAPE);
    });
    EXPECT_EQ(PrintSetupDlg::Run(nullptr, service_), ID_CANCEL);
    EXPECT_EQ(PrinterRecord::Load().orientation, kPortrait);

    hb->Script([&] {
        PrintSetupDlg* d = Active();
        ASSERT_TRUE(d);
        List(d, PrintSetupDlg::IDC_PAPER)->SetFocus();
        // Down moves from the stored A4 to Letter, the paper listed after it.
        Key(VKEY_DOWN);  // the next paper: Letter
        List(d, PrintSetupDlg::IDC_ORIENTATION)->SetCurSel(kLandscape);
        // Pending messages are handled first so the captured frame shows the new selections.
        Pump();
        const PixelBuffer* frame = ws->Frame(d->Handle());
        ASSERT_TRUE(frame);
        SaveShot(*frame, "print_setup");
        // The window must be exactly the dialog's 232 dialog units wide, mapped to pixels.
        EXPECT_EQ(frame->width, d->MapDialogRect(DlgRect{0, 0, 232, 114}).Width());
        ClickOn(d->GetItem(ID_OK));
    });
    EXPECT_EQ(PrintSetupDlg::Run(nullptr, service_), ID_OK);
    const PrinterRecord stored = PrinterRecord::Load();
    EXPECT_EQ(stored.printer, kPdfFileDestination);
    EXPECT_EQ(stored.media, "na_letter_8.5x11in");
    EXPECT_EQ(stored.orientation, kLandscape);
}

TEST_F(PrintSetupDlgTest, AStoredPaperThatIsGoneIsReplacedWithAWord)
{
    ASSERT_NE((PrinterRecord{kPdfFileDestination, "na_foolscap_8.5x13in", kLandscape}.Save()), 0);
    std::vector<MessageRequest> said;
    // Messages are recorded instead of shown, and each is answered with OK; the presenter is reset
    // after Run so later tests are not affected.
    SetMessageBoxPresenter([&](const MessageRequest& m) {
        said.push_back(m);
        return int(IdOk);
    });
    hb->Script([&] {
        PrintSetupDlg* d = Active();
        ASSERT_TRUE(d);
        ComboBox* papers = List(d, PrintSetupDlg::IDC_PAPER);
        EXPECT_EQ(papers->GetItemText(papers->GetCurSel()), "Letter");  // the locale's, as it says
        Key(VKEY_ESCAPE);
    });
    EXPECT_EQ(PrintSetupDlg::Run(nullptr, service_), ID_CANCEL);
    SetMessageBoxPresenter(nullptr);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].text, "The paper \"na_foolscap_8.5x13in\" is not offered by \"Print to PDF file\" any more, so "
                            "its default paper \"Letter\" is used instead.");
    EXPECT_EQ(said[0].icon, MsgIconWarning);
    EXPECT_EQ(PrinterRecord::Load().media, "na_foolscap_8.5x13in");  // Cancel stores nothing
}
