/*
 * Runs the data tool in-process with captured output and error streams. It checks three things:
 * pack, list and unpack give back the same bytes for each kind in AllPackKinds; exit statuses come
 * out as 0 for success, 1 for unusable files and 2 for bad arguments; and a font library built by
 * the tool reads back through UnpackFileBuffer and ReadFontLib.
 */
#include "DataTool.h"

#include "imaging/FontLibFile.h"
#include "imaging/PackedFile.h"
#include "platform/FileIO.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

struct ToolRun {
    int status;
    std::string out, err;
};

ToolRun Tool(const std::vector<std::string>& args)
{
    std::ostringstream out, err;
    int status = RunDataTool(args, out, err);
    return {status, out.str(), err.str()};
}

// Paths are taken relative to QUILLANE_SOURCE_DIR when it is set, otherwise relative to the
// working directory.
std::string SourceFile(const std::string& rel)
{
    const char* src = std::getenv("QUILLANE_SOURCE_DIR");
    return src ? std::string(src) + "/" + rel : rel;
}

} // namespace

TEST(DataTool, PackListUnpackGiveBackTheSameBytesForEveryKind)
{
    TempDir dir;
    std::string payload;
    // Builds a 5000-byte pattern with values 0..250, for example 0 for i = 0 and 138 for i = 1, so
    // that the round trip compares many different bytes.
    for (int i = 0; i < 5000; ++i) payload += static_cast<char>((i * 7919) % 251);
    WriteTestFile(dir.file("payload.bin"), payload);

    for (const NamedPackKind& k : AllPackKinds()) {
        // Labels any failure inside this loop with the kind being tested.
        SCOPED_TRACE(k.name);
        const std::string packed = dir.file(std::string(k.name) + ".dat");
        const std::string back = dir.file(std::string(k.name) + ".bin");
        ASSERT_EQ(Tool({"pack", k.name, dir.file("payload.bin"), packed}).status, 0);

        const ToolRun list = Tool({"list", packed});
        EXPECT_EQ(list.status, 0);
        EXPECT_NE(list.out.find(k.name), std::string::npos) << list.out;
        // The list output must report the size before packing, which is the payload's 5000 bytes.
        EXPECT_NE(list.out.find("5000 bytes unpacked"), std::string::npos) << list.out;

        ASSERT_EQ(Tool({"unpack", k.name, packed, back}).status, 0);
        EXPECT_EQ(ReadTestFile(back), payload);
    }
}

TEST(DataTool, RefusesWrongKindsAndUnpackedFiles)
{
    TempDir dir;
    WriteTestFile(dir.file("payload.bin"), "some payload");
    ASSERT_EQ(Tool({"pack", "styles", dir.file("payload.bin"), dir.file("s.dat")}).status, 0);

    // A file packed as styles and unpacked as a project is refused with status 1 and a message
    // naming the expected kind.
    const ToolRun wrong = Tool({"unpack", "project", dir.file("s.dat"), dir.file("out.bin")});
    EXPECT_EQ(wrong.status, 1);
    EXPECT_NE(wrong.err.find("not a valid project file"), std::string::npos);

    EXPECT_EQ(Tool({"list", dir.file("payload.bin")}).status, 1);
    // An unknown kind is a usage error, status 2, like calling the tool with no arguments at all.
    EXPECT_EQ(Tool({"pack", "nonsense", dir.file("payload.bin"), dir.file("n.dat")}).status, 2);
    EXPECT_EQ(Tool({"unpack", "styles", dir.file("missing.dat"), dir.file("o.bin")}).status, 1);
    EXPECT_EQ(Tool({}).status, 2);
}

TEST(DataTool, FontLibKeepsFileTitlesAndBytesInOrder)
{
    TempDir dir;
    const std::string a = SourceFile("data/fonts/Lobster-Regular.ttf");
    const std::string b = SourceFile("data/fonts/BebasNeue-Regular.otf");
    const ToolRun run = Tool({"fontlib", dir.file("stdfs.dat"), a, b});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Lobster-Regular: Lobster Regular"), std::string::npos) << run.out;

    std::vector<uint8_t> payload;
    // A result above zero means the payload was unpacked as a font library.
    ASSERT_GT(UnpackFileBuffer(dir.file("stdfs.dat"), PackKinds::FontLib, payload), 0u);
    const std::vector<FontLibEntry> entries = ReadFontLib(payload.data(), payload.size());
    ASSERT_EQ(entries.size(), 2u);
    // Each entry keeps its source file's name without the extension, in the order the files were
    // given.
    EXPECT_EQ(entries[0].src, "Lobster-Regular");
    EXPECT_EQ(entries[1].src, "BebasNeue-Regular");
    EXPECT_EQ(entries[0].data, ReadWholeFile(a));
    EXPECT_EQ(entries[1].data, ReadWholeFile(b));

    // A file FreeType cannot read as a font stops the build and writes nothing.
    WriteTestFile(dir.file("fake.ttf"), "not a font at all");
    EXPECT_EQ(Tool({"fontlib", dir.file("bad.dat"), a, dir.file("fake.ttf")}).status, 1);
    // An output file that cannot be opened shows that the failed build left nothing behind.
    EXPECT_FALSE(std::ifstream(dir.file("bad.dat")).good());
}
