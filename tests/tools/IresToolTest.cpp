/*
 * Builds resource files with the data tool's ires command from a list of name and source pairs,
 * then reads them back through ResManager. Listed PNG files are stored unchanged under their
 * names, and sources starting with @ are drawn using the Righteous font. Bad lists or sources fail
 * with a message and leave no resource file.
 */
#include "DataTool.h"

#include "imaging/ResManager.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace {

// These eight bytes are what the tests treat as the start of a PNG file.
const std::string kPngStart = "\x89PNG\r\n\x1a\n";

std::string Font()
{
    const char* src = std::getenv("QUILLANE_SOURCE_DIR");
    return std::string(src ? src : ".") + "/data/fonts/Righteous-Regular.ttf";
}

// Writes the list as icons.txt in dir and builds ires.dat next to it; the complaints on the error
// stream are copied into err when it is given.
int BuildIres(const TempDir& dir, const std::string& list, std::string* err = nullptr)
{
    WriteTestFile(dir.file("icons.txt"), list);
    std::ostringstream out, errs;
    const int status =
        RunDataTool({"ires", dir.file("ires.dat"), dir.file("icons.txt"), Font()}, out, errs);
    if (err) *err = errs.str();
    return status;
}

// A name that is not found, where GetData returns 0, gives an empty string.
std::string Picture(const ResManager& res, const char* name)
{
    const void* p = nullptr;
    const int n = res.GetData(name, &p);
    return n ? std::string(static_cast<const char*>(p), n) : std::string();
}

} // namespace

TEST(IresTool, PacksListedFilesAndDrawnPicturesUnderTheirNames)
{
    TempDir dir;
    // Only the start has to look like a PNG; the test expects the rest to be stored byte for byte.
    const std::string icon = kPngStart + "rest of a picture";
    WriteTestFile(dir.file("tick.png"), icon);
    // The list allows comments, blank lines and surrounding spaces, and one source may be stored
    // under two names.
    ASSERT_EQ(BuildIres(dir, "# pictures\n\n"
                             "tick_2.png   tick.png\n"
                             "   160.png   @marker   \n"
                             "tick.png     tick.png\n"),
              0);

    ResManager res;
    ASSERT_TRUE(res.Load(dir.file("ires.dat")));
    EXPECT_EQ(res.Count(), 3);
    EXPECT_EQ(Picture(res, "tick_2.png"), icon);
    EXPECT_EQ(Picture(res, "tick.png"), icon);
    // A drawn picture is only checked for starting like a PNG.
    EXPECT_EQ(Picture(res, "160.png").substr(0, 8), kPngStart);
}

TEST(IresTool, RefusesBadListsAndSources)
{
    const struct {
        const char* list;
        const char* complaint;
    } cases[] = {
        {"a.png\n", "icons.txt:1: expected a name and a source"},
        {"# ok\na.png x.png extra\n", "icons.txt:2: expected a name and a source"},
        {"a.png notpng.png\n", "notpng.png is not a PNG file"},
        {"a.png missing.png\n", "missing.png"},
        {"a.png @nothing\n", "cannot draw '@nothing'"},
        {"# only a comment\n", "no pictures listed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        TempDir dir;
        // Each case gets a fresh folder, so the non-PNG file is written again every time.
        WriteTestFile(dir.file("notpng.png"), "GIF89a, not a PNG");
        std::string err;
        EXPECT_NE(BuildIres(dir, c.list, &err), 0);
        EXPECT_NE(err.find(c.complaint), std::string::npos) << err;
        // An empty read means no ires.dat was written, since a missing file reads as an empty
        // string.
        EXPECT_EQ(ReadTestFile(dir.file("ires.dat")), "");
    }
}
