/*
 * Tests the Save Image for Web dialog end to end. Each test first stores settings and sets the
 * file dialog's answer in `chosen`. Run then scripts actions on the live SaveWeb dialog and, when
 * given, on the snippet dialog that follows it. Afterwards the test checks the files written, the
 * settings stored, the messages shown and the HTML shown. The fixture's canvas is 400 by 300, so a
 * written picture measures that times the factor, while the snippet keeps 400 by 300. The static
 * name, factor and snippet helpers are tested at the end without any dialog.
 */
#include "DlgFixture.h"

#include "app/dialogs/SaveWeb.h"
#include "app/dialogs/SaveWebHtm.h"
#include "imaging/PictureFile.h"
#include "imaging/SImage.h"
#include "platform/Clipboard.h"
#include "platform/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/FileDialog.h"
#include "scene/DocFixture.h"

#include <webp/decode.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

// The size a WebP file decodes to; 0 by 0 when it does not decode.
Size WebpSize(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened leaves the stream failed, so no bytes are read and the check
    // below answers 0 by 0.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int w = 0, h = 0;
    // WebPGetInfo reads only the header for the dimensions and fails on bytes that are not WebP.
    if (bytes.empty() || !WebPGetInfo(bytes.data(), bytes.size(), &w, &h)) return {0, 0};
    return {w, h};
}

// Loads the whole file through PictureFile::Load and answers its pixel size; a missing or
// unreadable file gives 0 by 0.
Size PngSize(const std::string& path)
{
    SImage img;
    if (!PictureFile::Load(img, path.c_str())) return {0, 0};
    return {img.w, img.h};
}

}  // namespace

class SaveWebTest : public DlgTestOn<DocTest> {
protected:
    void SetUp() override
    {
        DlgTestOn<DocTest>::SetUp();
        SetClipboardBackend(nullptr);
        doc->fixed = 1;
        // 400 by 300 is the size every snippet reports; at a factor of 2 the file written is 800
        // by 600.
        doc->SetCanvas(400, 300, doc->Dpi());
        AddAt(*doc, "box", Rect(-50, -50, 50, 50));
        // Records every request; an empty `chosen` answers false, which the dialog takes as a
        // cancelled file dialog.
        SetFileDialogPresenter([this](const FileDialogRequest& req, FileDialogResult& res) {
            requests.push_back(req);
            if (chosen.empty()) return false;
            res.path = chosen;
            return true;
        });
    }
    void TearDown() override
    {
        SetFileDialogPresenter(nullptr);
        DlgTestOn<DocTest>::TearDown();
    }
    // Runs the dialog; step acts on it while it is open, and snippet (when given) on the
    // snippet dialog that follows. Answers the dialog's result.
    int Run(std::function<void(SaveWeb&)> step, std::function<void(SaveWebHtm&)> snippet = nullptr)
    {
        // Scripts run in the order queued once the modal loop is idle: the SaveWeb step first,
        // then the snippet step if one is given. Each step asserts that the active window is the
        // dialog it expects.
        hb->Script([step] {
            auto* d = dynamic_cast<SaveWeb*>(Wnd::GetActive());
            ASSERT_NE(d, nullptr);
            step(*d);
        });
        if (snippet) {
            hb->Script([this, snippet] {
                auto* h = dynamic_cast<SaveWebHtm*>(Wnd::GetActive());
                ASSERT_NE(h, nullptr);
                snippet(*h);
                // The HTML is recorded after the step has run, so a test can compare it with what
                // Copy Code put on the clipboard.
                shown.push_back(h->html);
            });
        }
        // Blocks in the modal loop until the scripted steps close the dialogs, then answers
        // SaveWeb's result.
        return SaveWeb::Run(nullptr, doc.get());
    }
    static ComboBox& Combo(SaveWeb& d, int id) { return *d.Item<ComboBox>(id); }
    static void Save(SaveWeb& d) { d.Item<Button>(ID_OK)->Click(); }
    void Close(SaveWebHtm&) { Key(VKEY_ESCAPE); }

    std::string chosen;  // the file dialog's answer; empty: cancelled
    std::vector<FileDialogRequest> requests;
    std::vector<std::string> shown;  // the snippets shown
};

TEST_F(SaveWebTest, OpensWithTheStoredFormatAndFactorAndTheDocumentsTransparency)
{
    doc->transparent = 1;
    Run([this](SaveWeb& d) {
        EXPECT_EQ(d.GetText(), "Save Image for Web...");
        EXPECT_EQ(Combo(d, SaveWeb::IDC_FORMAT).GetCount(), 4);
        EXPECT_EQ(Combo(d, SaveWeb::IDC_FORMAT).GetItemText(0), "WebP (recommended: SEO boost!)");
        EXPECT_EQ(Combo(d, SaveWeb::IDC_FORMAT).GetCurSel(), 0);
        EXPECT_EQ(d.GetItemText(SaveWeb::IDC_HIDPI), "2x HiDPI Monitors");
        EXPECT_EQ(d.Item<Button>(SaveWeb::IDC_TRANSPARENT)->GetCheck(), 1);
        Shot(d, "save_web");
        Key(VKEY_ESCAPE);
    });
    struct Case {
        int ext, dpi, format, factor;  // stored; shown (-1: no selection)
    };
    // The stored ext picks that format when it is in range, and 9 falls back to row 0. Stored dpi
    // 1 and 3 select rows 0 and 2, 5 leaves nothing selected, and -4 selects row 0.
    for (const Case c : {Case{3, 1, 3, 0}, Case{2, 3, 2, 2}, Case{9, 5, 0, -1}, Case{1, -4, 1, 0}}) {
        Settings::WriteInt("saveweb", "ext", c.ext);
        Settings::WriteInt("saveweb", "dpi", c.dpi);
        Run([this, c](SaveWeb& d) {
            EXPECT_EQ(Combo(d, SaveWeb::IDC_FORMAT).GetCurSel(), c.format) << c.ext;
            EXPECT_EQ(Combo(d, SaveWeb::IDC_HIDPI).GetCurSel(), c.factor) << c.dpi;
            Key(VKEY_ESCAPE);
        });
    }
}

TEST_F(SaveWebTest, SvgLeavesNoFactorAndJpegNoTransparency)
{
    doc->transparent = 1;
    Run([this](SaveWeb& d) {
        ComboBox& format = Combo(d, SaveWeb::IDC_FORMAT);
        Wnd* factor = d.GetItem(SaveWeb::IDC_HIDPI);
        Wnd* box = d.GetItem(SaveWeb::IDC_TRANSPARENT);
        // Each change of selection updates the enabled states at once, without pumping. SVG
        // disables the factor, JPEG disables the transparency box, and PNG disables neither.
        format.SetCurSel(SaveWeb::kSvg);
        EXPECT_FALSE(factor->IsEnabled());
        EXPECT_TRUE(box->IsEnabled());
        Shot(d, "save_web_svg");
        format.SetCurSel(SaveWeb::kJpeg);
        EXPECT_TRUE(factor->IsEnabled());
        EXPECT_FALSE(box->IsEnabled());
        format.SetCurSel(SaveWeb::kPng);
        EXPECT_TRUE(factor->IsEnabled());
        EXPECT_TRUE(box->IsEnabled());
        format.SetCurSel(SaveWeb::kJpeg);
        d.Item<Button>(SaveWeb::IDC_TRANSPARENT)->SetCheck(false);
        Save(d);  // the file dialog is cancelled
    });
    // The last state of the disabled box is still the document's.
    EXPECT_EQ(doc->transparent, 0);
}

TEST_F(SaveWebTest, CancellingTheFileDialogWritesNothingButKeepsTheChoice)
{
    // The dialog answers ID_OK even though the file dialog behind Save is cancelled.
    EXPECT_EQ(Run([](SaveWeb& d) {
                  Combo(d, SaveWeb::IDC_FORMAT).SetCurSel(SaveWeb::kPng);
                  Combo(d, SaveWeb::IDC_HIDPI).SetCurSel(2);
                  Save(d);
              }),
              ID_OK);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, "Save Image As...");
    EXPECT_EQ(requests[0].filter, "png files (*.png)|*.png||");
    EXPECT_EQ(requests[0].defaultExt, "png");
    EXPECT_TRUE(requests[0].save);
    EXPECT_TRUE(requests[0].flags & FILE_OVERWRITEPROMPT);
    EXPECT_EQ(requests[0].kind, FileKind::Image);
    // The choice is stored before the file dialog is shown, so it survives the cancel.
    EXPECT_EQ(Settings::GetInt("saveweb", "ext", -1), SaveWeb::kPng);
    // Row 2 is stored as 3, the factor it names, not the row index.
    EXPECT_EQ(Settings::GetInt("saveweb", "dpi", -1), 3);
    // Only settings files may be in the home folder: no image was written.
    for (const auto& e : std::filesystem::directory_iterator(home.path()))
        EXPECT_EQ(e.path().extension(), ".ini") << e.path();
    EXPECT_TRUE(shown.empty());
}

TEST_F(SaveWebTest, PngAtTwiceTheSizeGivesTheSnippetInCssPixels)
{
    // No dpi is stored here, and the picture comes out at twice 400 by 300.
    chosen = home.file("logo.png");
    Settings::WriteInt("saveweb", "ext", SaveWeb::kPng);
    Run([](SaveWeb& d) { Save(d); },
        [this](SaveWebHtm& h) {
            EXPECT_EQ(h.GetText(), "HTML Code for your logo...");
            EXPECT_EQ(h.GetItemText(SaveWebHtm::IDC_HTML),
                      "<img src=\"logo.png\" alt=\"Website Logo\" width=\"400\" height=\"300\">");
            EXPECT_EQ(h.GetItemText(SaveWebHtm::IDC_NOTE),
                      "Please set correct image width (400px) and height (300px) on your Web page\n\n"
                      "Logo can be blurry or too large otherwise!");
            Shot(h, "save_web_snippet");
            // The note is broken into lines inside its box: its last rows carry text too.
            const Rect note = h.GetItem(SaveWebHtm::IDC_NOTE)->GetPlacement();
            // A row counts as text when it holds a pixel darker than the threshold. If the lowest
            // such row lies below the middle of the box, the note wrapped onto more than one line.
            int lowest = -1;
            for (int y = note.top; y < note.bottom; ++y)
                for (int x = note.left; x < note.right; ++x)
                    if ((hb->PixelAt(h.Handle(), {x, y}) & 0xFF) < 0x60) lowest = y;
            EXPECT_GT(lowest, note.top + note.Height() / 2);
            h.Item<Button>(SaveWebHtm::IDC_COPY)->Click();
            EXPECT_TRUE(h.IsVisible());  // Copy Code keeps the dialog open
            Close(h);
        });
    ASSERT_EQ(shown.size(), 1u);
    // Copy Code put exactly the shown snippet on the clipboard.
    EXPECT_EQ(Clipboard().Text().value_or(""), shown[0]);
    EXPECT_EQ(PngSize(chosen), (Size{800, 600}));
    // Only WebP writes a fallback PNG.
    EXPECT_FALSE(std::filesystem::exists(home.file("logo_fb.png")));
}

TEST_F(SaveWebTest, WebpWritesAFallbackPngAndThePictureSnippet)
{
    std::filesystem::create_directories(home.file("site"));
    // The fallback keeps every dot of the name but the last: my.logo.webp gives my.logo_fb.png in
    // the same folder, and the snippet names both files bare.
    chosen = home.file("site/my.logo.webp");
    Settings::WriteInt("saveweb", "dpi", 1);
    Run([](SaveWeb& d) { Save(d); },
        [this](SaveWebHtm& h) {
            EXPECT_EQ(h.html, "<picture><source srcset=\"my.logo.webp\" type=\"image/webp\"><img src=\"my.logo_fb.png\" "
                              "alt=\"Website Logo\" width=\"400\" height=\"300\"></picture>");
            EXPECT_EQ(h.GetItemText(SaveWebHtm::IDC_NOTE),
                      "We've saved my.logo.webp and a fallback PNG for older browsers: my.logo_fb.png. Please use "
                      "html code above on your webpage to be sure that older browsers correctly displays your image");
            Shot(h, "save_web_snippet_webp");
            Close(h);
        });
    EXPECT_EQ(WebpSize(chosen), (Size{400, 300}));
    EXPECT_EQ(PngSize(home.file("site/my.logo_fb.png")), (Size{400, 300}));
}

// The fallback PNG beside a WebP may be a file of the user's own: it is replaced only when
// the user says so, and No goes back to naming the file.
TEST_F(SaveWebTest, AnExistingFallbackIsReplacedOnlyWhenTheUserSaysSo)
{
    const std::string fallback = home.file("logo_fb.png");
    WriteTestFile(fallback, "the user's own picture");
    chosen = home.file("logo.webp");
    Settings::WriteInt("saveweb", "ext", SaveWeb::kWebp);
    Settings::WriteInt("saveweb", "dpi", 1);
    const std::string question = "logo_fb.png already exists.\nDo you want to replace it?";
    // No: the file dialog comes back, and cancelling it writes nothing.
    answers = {IdNo};
    SetFileDialogPresenter([this](const FileDialogRequest& req, FileDialogResult& res) {
        requests.push_back(req);
        // The first request names the WebP and any later one is cancelled, so after No the run
        // ends without a file.
        if (requests.size() > 1) return false;
        res.path = chosen;
        return true;
    });
    Run([](SaveWeb& d) { Save(d); });
    EXPECT_EQ(messages, std::vector<std::string>{question});
    // Two requests: answering No reopened the file dialog.
    EXPECT_EQ(requests.size(), 2u);
    EXPECT_EQ(ReadTestFile(fallback), "the user's own picture");
    // The question is asked before either file is written, so No leaves the WebP unwritten as
    // well.
    EXPECT_FALSE(std::filesystem::exists(chosen));
    // Yes: both files are written.
    messages.clear();
    answers = {IdYes};
    SetFileDialogPresenter([this](const FileDialogRequest&, FileDialogResult& res) {
        res.path = chosen;
        return true;
    });
    Run([](SaveWeb& d) { Save(d); }, [this](SaveWebHtm& h) { Close(h); });
    EXPECT_EQ(messages, std::vector<std::string>{question});
    EXPECT_EQ(WebpSize(chosen), (Size{400, 300}));
    EXPECT_EQ(PngSize(fallback), (Size{400, 300}));
}

TEST_F(SaveWebTest, TheSizeIsTheWrittenSizeDividedByTheFactor)
{
    doc->SetCanvas(267, doc->Height(), doc->Dpi());  // 801 pixels at three times
    chosen = home.file("logo.png");
    Settings::WriteInt("saveweb", "ext", SaveWeb::kPng);
    Settings::WriteInt("saveweb", "dpi", 3);
    Run([](SaveWeb& d) { Save(d); }, [this](SaveWebHtm& h) {
        // The snippet size is the written size divided by the factor: 801 / 3 = 267 and 900 / 3 =
        // 300.
        EXPECT_EQ(h.width, 267);
        EXPECT_EQ(h.height, 300);
        Close(h);
    });
    EXPECT_EQ(PngSize(chosen), (Size{801, 900}));
    // A factor the combo does not offer (a damaged setting) leaves it empty: one times.
    Settings::WriteInt("saveweb", "dpi", 5);
    Run([](SaveWeb& d) { Save(d); }, [this](SaveWebHtm& h) {
        EXPECT_EQ(h.width, 267);
        Close(h);
    });
    EXPECT_EQ(PngSize(chosen), (Size{267, 300}));
    // Saving stores the factor actually used, so the damaged 5 is replaced by 1.
    EXPECT_EQ(Settings::GetInt("saveweb", "dpi", -1), 1);
}

TEST_F(SaveWebTest, AFailedExportKeepsTheDialogOpen)
{
    chosen = home.file("missing/logo.png");
    Settings::WriteInt("saveweb", "ext", SaveWeb::kPng);
    EXPECT_EQ(Run([this](SaveWeb& d) {
                  Save(d);
                  EXPECT_TRUE(d.IsVisible());
                  ASSERT_EQ(messages.size(), 1u);
                  // The PNG and SVG paths report the missing folder with different wording; both
                  // keep the dialog open.
                  EXPECT_EQ(messages[0], "File couldn't be opened for writing: " + chosen + "\nThe folder does not exist");
                  // The presenter reads `chosen` on each call, so changing it mid-run renames the
                  // next save.
                  chosen = home.file("missing/logo.svg");
                  Combo(d, SaveWeb::IDC_FORMAT).SetCurSel(SaveWeb::kSvg);
                  Save(d);
                  EXPECT_TRUE(d.IsVisible());
                  ASSERT_EQ(messages.size(), 2u);
                  EXPECT_EQ(messages[1], "File could not be saved: " + chosen + "\nThe folder does not exist");
                  Key(VKEY_ESCAPE);
              }),
              ID_CANCEL);
    EXPECT_TRUE(shown.empty());
}

TEST_F(SaveWebTest, APictureTooLargeForItsFormatIsRefusedBeforeAFileIsNamed)
{
    // 4000 pixels at three times are 12000: more than WebP holds, well within PNG.
    doc->SetCanvas(4000, doc->Height(), doc->Dpi());
    chosen = home.file("big.webp");
    Settings::WriteInt("saveweb", "ext", SaveWeb::kWebp);
    Settings::WriteInt("saveweb", "dpi", 3);
    EXPECT_EQ(Run([this](SaveWeb& d) {
                  Save(d);
                  EXPECT_TRUE(d.IsVisible());
                  // The size check comes before the file dialog, so no request was made.
                  EXPECT_TRUE(requests.empty());
                  ASSERT_EQ(messages.size(), 1u);
                  // Only formats the program writes are named.
                  EXPECT_EQ(messages[0], "Canvas resolution is too large for raster image. Please save as a vector file (SVG)");
                  for (const char* other : {"EPS", "PDF"}) EXPECT_EQ(messages[0].find(other), std::string::npos);
                  // The SVG the message asks for goes ahead at any size.
                  chosen = home.file("big.svg");
                  Combo(d, SaveWeb::IDC_FORMAT).SetCurSel(SaveWeb::kSvg);
                  Save(d);
              }),
              ID_OK);
    // The one request is the SVG's.
    EXPECT_EQ(requests.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(home.file("big.webp")));
    EXPECT_TRUE(std::filesystem::exists(home.file("big.svg")));
}

TEST_F(SaveWebTest, SvgIsWrittenWithoutASnippet)
{
    chosen = home.file("logo.svg");
    Settings::WriteInt("saveweb", "ext", SaveWeb::kSvg);
    // SVG ends the run with ID_OK and opens no snippet dialog.
    EXPECT_EQ(Run([](SaveWeb& d) { Save(d); }), ID_OK);
    EXPECT_TRUE(shown.empty());
    std::ifstream in(chosen);
    const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(svg.find("<svg"), std::string::npos);
}

TEST(SaveWebNames, FallbackFactorAndSnippetNames)
{
    struct Path {
        const char* path;
        const char* fallback;
        const char* title;
    };
    for (const Path p : {Path{"/site/logo.webp", "/site/logo_fb.png", "logo"},
                         Path{"/site/my.logo.webp", "/site/my.logo_fb.png", "my.logo"},
                         Path{"/site.d/logo", "/site.d/logo_fb.png", "logo"}, Path{"logo.webp", "logo_fb.png", "logo"}}) {
        // Only the last part of the path loses its extension. In "/site.d/logo" the dot is in the
        // folder name, so "_fb.png" is simply appended.
        EXPECT_EQ(SaveWeb::FallbackPath(p.path), p.fallback);
        EXPECT_EQ(SaveWeb::FileTitle(p.path), p.title);
    }
    struct Factor {
        const char* text;
        int f;
    };
    // The number at the start of the text is the factor. Empty text or 0 gives 1, while 7, and a
    // number too large for an int, give 4.
    for (const Factor c : {Factor{"1x (None)", 1}, Factor{"2x HiDPI Monitors", 2}, Factor{"3x HiDPI Monitors", 3},
                           Factor{"", 1}, Factor{"0x", 1}, Factor{"7x", 4}, Factor{"99999999999999", 4}})
        EXPECT_EQ(SaveWeb::Factor(c.text), c.f) << c.text;

    // A name with characters that mean something in HTML stays inside its attribute.
    EXPECT_EQ(SaveWebHtm::Snippet(10, 20, "png", "a \"b\"&<c>.png", ""),
              "<img src=\"a%20%22b%22%26%3Cc%3E.png\" alt=\"Website Logo\" width=\"10\" height=\"20\">");
    // Each byte of a non-ASCII UTF-8 character is percent-encoded separately.
    EXPECT_EQ(SaveWebHtm::UrlAttr("caf\xC3\xA9.webp"), "caf%C3%A9.webp");
    // The apostrophe is encoded too, in both the source and the fallback name.
    EXPECT_EQ(SaveWebHtm::Snippet(10, 20, "webp", "x'y.webp", "x'y_fb.png"),
              "<picture><source srcset=\"x%27y.webp\" type=\"image/webp\"><img src=\"x%27y_fb.png\" "
              "alt=\"Website Logo\" width=\"10\" height=\"20\"></picture>");
}
