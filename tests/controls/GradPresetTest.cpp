// The gradient presets file: what its payload holds, which payloads it refuses without
// touching the presets already read, and where the editor reads and writes it.
#include "controls/GradPreset.h"

#include "imaging/PackedFile.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"
#include "support/EnvVar.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace {

GradPresetList Two()
{
    GradPresetList list;
    auto a = std::make_unique<GradPreset>();
    a->name = "Gold";
    a->gd.Clear();
    a->gd.AddStop(0, 1, Vec3(30, 200, 60));
    a->gd.AddStop(0.5f, 0.5f, Vec3(35, 240, 180));
    a->gd.AddStop(1, 0.25f, Vec3(28, 190, 70));
    a->gd.style = 1;  // stored smooth, read linear
    auto b = std::make_unique<GradPreset>();
    b->name = std::string(300, 'n');  // a name in the long string form
    b->gd.Clear();
    b->gd.AddStop(0, 1, Vec3(0, 0, 0));
    b->gd.AddStop(1, 1, Vec3(0, 0, 240));
    list.push_back(std::move(a));
    list.push_back(std::move(b));
    return list;
}

// A payload with the given header words and the records of list.
std::vector<uint8_t> Payload(uint32_t magic, uint32_t version, uint32_t count, const GradPresetList& list)
{
    MemFile mf;
    Archive ar(mf, Archive::Store);
    ar << magic << version << count;
    for (const auto& p : list) ar << p->gd << p->name;
    return mf.Detach();
}

TEST(GradPresets, RoundTripKeepsNamesAndStopsAndReadsLinear)
{
    const GradPresetList src = Two();
    GradPresetList got;
    ASSERT_EQ(GradPresets::Read(GradPresets::Write(src), got), 1);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0]->name, "Gold");
    EXPECT_EQ(got[1]->name, src[1]->name);
    EXPECT_EQ(got[0]->gd.style, 0);
    GradData expect = src[0]->gd;
    expect.style = 0;
    EXPECT_TRUE(got[0]->gd == expect);
    EXPECT_TRUE(got[1]->gd == src[1]->gd);
}

TEST(GradPresets, VersionsMagicAndDamage)
{
    const GradPresetList src = Two();
    const struct {
        const char* what;
        std::vector<uint8_t> payload;
        int ok;
    } cases[] = {
        {"version 0", Payload(GradPresets::kMagic, 0, 2, src), 1},
        {"version 1", Payload(GradPresets::kMagic, 1, 2, src), 1},
        {"version 2", Payload(GradPresets::kMagic, 2, 2, src), 0},
        {"wrong magic", Payload(0x34915098u, 1, 2, src), 0},
        {"count beyond the payload", Payload(GradPresets::kMagic, 1, 3, src), 0},
        {"huge count", Payload(GradPresets::kMagic, 1, 0xFFFFFFFFu, src), 0},
        {"empty list", Payload(GradPresets::kMagic, 1, 0, {}), 1},
    };
    for (const auto& c : cases) {
        GradPresetList got = Two();
        got.pop_back();  // the presets read before
        EXPECT_EQ(GradPresets::Read(c.payload, got), c.ok) << c.what;
        if (!c.ok) {
            ASSERT_EQ(got.size(), 1u) << c.what;
            EXPECT_EQ(got[0]->name, "Gold") << c.what;
        }
    }
    // Cut anywhere inside the last record: refused, the old list stays.
    const std::vector<uint8_t> whole = GradPresets::Write(src);
    for (size_t cut = 12; cut < whole.size(); cut += 37) {
        GradPresetList got = Two();
        EXPECT_EQ(GradPresets::Read(std::vector<uint8_t>(whole.begin(), whole.begin() + long(cut)), got), 0) << cut;
        EXPECT_EQ(got.size(), 2u);
    }
    // A colour that is no number.
    GradPresetList bad = Two();
    bad[0]->gd.colors[1].color.y = std::nanf("");
    GradPresetList got;
    EXPECT_EQ(GradPresets::Read(GradPresets::Write(bad), got), 0);
}

TEST(GradPresets, ReadFromTheUserFolderFirstAndWrittenThere)
{
    TempDir user("quillane-user"), program("quillane-program");
    EnvVar xdg("XDG_DATA_HOME", user.path());
    EnvVar prog("QUILLANE_PROGRAM_DIR", program.path());
    // Only the program folder's file: that one is read.
    std::filesystem::create_directories(program.file("data"));
    GradPresetList one = Two();
    one.pop_back();
    ASSERT_TRUE(GradPresets::Save(program.file("data/gset.dat"), one));
    EXPECT_EQ(GradPresets::ReadPath(), program.file("data/gset.dat"));

    const std::string w = GradPresets::WritePath();
    EXPECT_EQ(w, user.file("quillane/data/gset.dat"));
    ASSERT_TRUE(GradPresets::Save(w, Two()));
    EXPECT_EQ(GradPresets::ReadPath(), w);
    GradPresetList got;
    ASSERT_EQ(GradPresets::Load(GradPresets::ReadPath(), got), 1);
    EXPECT_EQ(got.size(), 2u);
    // The file is a packed container of the presets' kind, and nothing else was left beside it.
    std::vector<uint8_t> payload;
    EXPECT_GT(UnpackFileBuffer(w, PackKinds::GradSet, payload), 0u);
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(user.file("quillane/data"))) files += e.is_regular_file();
    EXPECT_EQ(files, 1u);
    // A file that is not a container is refused.
    EXPECT_EQ(GradPresets::Load(program.file("missing.dat"), got), 0);
    EXPECT_EQ(got.size(), 2u);
}

} // namespace
