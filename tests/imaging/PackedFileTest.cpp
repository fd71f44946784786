#include "imaging/PackedFile.h"
#include "imaging/PackedBytes.h"

#include "platform/FileError.h"
#include "platform/FileIO.h"
#include "platform/MemFile.h"
#include "support/ChildPeak.h"
#include "support/HostileFiles.h"
#include "support/PoolSize.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <functional>
#include <set>

namespace {

// A payload that compresses somewhat but not trivially.
std::vector<uint8_t> SamplePayload(size_t n, uint32_t seed = 1)
{
    std::vector<uint8_t> v(n);
    uint32_t s = seed;
    for (size_t i = 0; i < n; ++i) {
        s = s * 1103515245u + 12345u;
        v[i] = static_cast<uint8_t>((s >> 16) % 7 + 'a');
    }
    return v;
}

uint32_t LE32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

// Builds a packed block by hand: header with the claimed length, zlib stream, extra bytes,
// scrambled. Lets the tests write headers that lie.
std::vector<uint8_t> HandPacked(const std::vector<uint8_t>& payload, uint32_t claimed, PackKind kind,
                                const std::vector<uint8_t>& tail = {})
{
    uLongf n = compressBound(payload.size());
    std::vector<uint8_t> out(8 + n);
    EXPECT_EQ(compress2(out.data() + 8, &n, payload.data(), payload.size(), 9), Z_OK);
    out.resize(8 + n);
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<uint8_t>(kind.magic >> (8 * i));
        out[4 + i] = static_cast<uint8_t>(claimed >> (8 * i));
    }
    out.insert(out.end(), tail.begin(), tail.end());
    Scrambler::Scramble(out.data(), out.size(), kind.step);
    return out;
}

size_t UnpackCopy(std::vector<uint8_t> block, PackKind kind, std::vector<uint8_t>& out)
{
    return UnpackBuffer(block.data(), block.size(), kind, out);
}

// A packed file as it leaves the packer, and each kind of damage a reader must refuse: cuts
// and flips anywhere, bytes after the stream (within the last part unscrambled and across a
// part), lying claims, another kind's file.
struct PackedCase {
    const char* what;
    std::vector<uint8_t> bytes;
    bool whole;
};

std::vector<PackedCase> GoodAndDamaged(const std::vector<uint8_t>& payload, PackKind kind)
{
    const uint32_t n = static_cast<uint32_t>(payload.size());
    const std::vector<uint8_t> good = PackBuffer(payload.data(), payload.size(), kind);
    const auto changed = [&](const std::function<void(std::vector<uint8_t>&)>& change) {
        std::vector<uint8_t> v = good;
        change(v);
        return v;
    };
    return {
        {"the good file", good, true},
        {"one flipped byte in the middle", changed([](auto& v) { v[v.size() / 2] ^= 0x10; }), false},
        {"one flipped byte at the end", changed([](auto& v) { v.back() ^= 0x01; }), false},
        {"the header's claim flipped", changed([](auto& v) { v[5] ^= 0x01; }), false},
        {"three bytes cut off", changed([](auto& v) { v.erase(v.end() - 3, v.end()); }), false},
        {"cut within the first part", changed([](auto& v) { v.resize(std::min<size_t>(v.size() / 2, 70000)); }), false},
        {"a header alone", changed([](auto& v) { v.resize(kPackHeaderSize); }), false},
        {"a byte after the stream", changed([](auto& v) { v.push_back(0); }), false},
        {"a part of zeros after the stream", changed([](auto& v) { v.resize(v.size() + 65536 + 5); }), false},
        {"a claim one byte short", HandPacked(payload, n - 1, kind), false},
        {"a claim one byte long", HandPacked(payload, n + 1, kind), false},
        {"another kind's file", PackBuffer(payload.data(), payload.size(), PackKinds::ShapeLib), false},
    };
}


} // namespace

TEST(PackedFile, EveryKindRoundTripsThroughAFile)
{
    TempDir dir;
    uint32_t seed = 1;
    for (const NamedPackKind& k : AllPackKinds()) {
        SCOPED_TRACE(k.name);
        const std::vector<uint8_t> payload = SamplePayload(1000 + 337 * seed, seed);
        const std::string path = dir.file(std::string(k.name) + ".dat");
        PackToFile(payload.data(), payload.size(), path, k.kind);

        MemFile mf;
        ASSERT_EQ(UnpackFile(path, mf, k.kind), payload.size());
        EXPECT_EQ(mf.Bytes(), payload);
        EXPECT_EQ(mf.GetPosition(), 0u);

        std::vector<uint8_t> out;
        ASSERT_EQ(UnpackFileBuffer(path, k.kind, out), payload.size());
        EXPECT_EQ(out, payload);
        ++seed;
    }
}

// Every payload is stored as one zlib stream that zlib's own one-call reader takes, within the
// room the packer sets aside, and in the same bytes however many threads compressed it. A
// payload of a megabyte or more is compressed in pieces; a smaller one keeps the very bytes
// of one level-9 call.
TEST(PackedFile, StoredFormIsHeaderAndZlibStreamScrambled)
{
    std::vector<uint8_t> noise(size_t(2) << 20);
    uint32_t s = 7;
    for (uint8_t& b : noise) b = static_cast<uint8_t>((s = s * 1664525u + 1013904223u) >> 24);
    const struct {
        const char* what;
        std::vector<uint8_t> payload;
    } cases[] = {
        {"a small payload", SamplePayload(5000)},
        {"a large payload, packed in pieces", SamplePayload(size_t(3) << 20)},
        {"a large payload that does not compress", noise},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t>& payload = c.payload;
        std::vector<uint8_t> block;
        {
            PoolSize one(1);
            block = PackBuffer(payload.data(), payload.size(), PackKinds::FontLib);
        }
        {
            PoolSize six(6);
            EXPECT_EQ(PackBuffer(payload.data(), payload.size(), PackKinds::FontLib), block);
        }
        if (payload.size() < (size_t(1) << 20)) {
            EXPECT_EQ(block, HandPacked(payload, uint32_t(payload.size()), PackKinds::FontLib));
        }
        EXPECT_LE(block.size(), 8 + payload.size() + payload.size() / 100 + 20);
        Scrambler::Unscramble(block.data(), block.size(), PackKinds::FontLib.step);
        ASSERT_GT(block.size(), 8u);
        EXPECT_EQ(LE32(block.data()), 11671u);
        EXPECT_EQ(LE32(block.data() + 4), payload.size());
        std::vector<uint8_t> out(payload.size());
        uLongf got = out.size();
        uLong used = block.size() - 8;
        ASSERT_EQ(uncompress2(out.data(), &got, block.data() + 8, &used), Z_OK);
        EXPECT_EQ(used, block.size() - 8);  // nothing follows the stream
        EXPECT_EQ(out, payload);
    }
}

TEST(PackedFile, PackMemFileStoresWhatTheArchiveWrote)
{
    TempDir dir;
    MemFile mf;
    const std::vector<uint8_t> payload = SamplePayload(300);
    mf.Write(payload.data(), payload.size());
    PackMemFile(mf, dir.file("style.dat"), PackKinds::StyleLib);
    EXPECT_EQ(mf.GetLength(), 0u);
    std::vector<uint8_t> out;
    EXPECT_EQ(UnpackFileBuffer(dir.file("style.dat"), PackKinds::StyleLib, out), 300u);
    EXPECT_EQ(out, payload);
}

TEST(PackedFile, AnotherKindIsRefusedButGroupASharesEverything)
{
    const std::vector<uint8_t> payload = SamplePayload(777);
    for (const NamedPackKind& a : AllPackKinds()) {
        const std::vector<uint8_t> block = PackBuffer(payload.data(), payload.size(), a.kind);
        for (const NamedPackKind& b : AllPackKinds()) {
            SCOPED_TRACE(std::string(a.name) + " read as " + b.name);
            std::vector<uint8_t> out;
            const bool same = a.kind.magic == b.kind.magic && a.kind.step == b.kind.step;
            EXPECT_EQ(UnpackCopy(block, b.kind, out), same ? payload.size() : 0u);
        }
    }
    // Same magic under another step is refused too: the header unscrambles differently.
    const std::vector<uint8_t> block = PackBuffer(payload.data(), payload.size(), PackKinds::Project);
    std::vector<uint8_t> out;
    EXPECT_EQ(UnpackCopy(block, PackKind{PackKinds::Project.magic, PackKinds::Project.step + 1, PackKinds::Project.limit}, out), 0u);
}

TEST(PackedFile, DamagedOrShortFilesAreRefused)
{
    TempDir dir;
    const std::vector<uint8_t> payload = SamplePayload(4000);
    const std::vector<uint8_t> good = PackBuffer(payload.data(), payload.size(), PackKinds::Templates);

    std::vector<uint8_t> flipped = good;
    flipped[flipped.size() / 2] ^= 0x10;
    std::vector<uint8_t> cut = good;
    cut.resize(cut.size() - 3);
    std::vector<uint8_t> longer = good;
    longer.push_back(0);

    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty file", {}},
        {"seven bytes", std::vector<uint8_t>(good.begin(), good.begin() + 7)},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 8)},
        {"one flipped byte in the middle", flipped},
        {"truncated stream", cut},
        {"a byte after the stream", longer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file("t.dat");
        WriteFileAtomic(path, c.bytes);
        MemFile mf;
        EXPECT_EQ(UnpackFile(path, mf, PackKinds::Templates), 0u);
        EXPECT_EQ(mf.GetLength(), 0u);
    }
    MemFile mf;
    EXPECT_EQ(UnpackFile(dir.file("missing.dat"), mf, PackKinds::Templates), 0u);
}

// A file large enough to be mapped instead of read unpacks to what the block unpacks to in
// memory, and every damage that refuses the block refuses the file: cuts and flips anywhere,
// bytes after the stream (within the last part unscrambled and across a part), lying claims.
TEST(PackedFile, MappedFileUnpacksAndRefusesAsTheBlockDoes)
{
    TempDir dir;
    const std::vector<uint8_t> payload = SamplePayload(600000, 7);
    const PackKind kind = PackKinds::FontLib;
    const std::vector<PackedCase> cases = GoodAndDamaged(payload, kind);
    ASSERT_GE(cases[0].bytes.size(), size_t(200000)) << "the file must be large enough to be mapped";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file("big.dat");
        WriteFileAtomic(path, c.bytes);
        std::vector<uint8_t> fromFile, fromBlock;
        const size_t got = UnpackFileBuffer(path, kind, fromFile);
        EXPECT_EQ(got, UnpackCopy(c.bytes, kind, fromBlock));
        EXPECT_EQ(got, c.whole ? payload.size() : 0u);
        EXPECT_EQ(fromFile, c.whole ? payload : std::vector<uint8_t>());
    }
}

TEST(PackedFile, HeaderLengthMustMatchTheStream)
{
    const std::vector<uint8_t> payload = SamplePayload(2048);
    const uint32_t n = static_cast<uint32_t>(payload.size());
    const struct {
        const char* what;
        uint32_t claimed;
        size_t expect;
    } cases[] = {
        {"honest", n, n},
        {"one byte longer than the payload", n + 1, 0},
        {"one byte shorter than the payload", n - 1, 0},
        {"4 GiB claimed", 0xFFFFFFFFu, 0},
        {"more than the stream can hold", 100000000u, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> out;
        EXPECT_EQ(UnpackCopy(HandPacked(payload, c.claimed, PackKinds::Project), PackKinds::Project, out),
                  c.expect);
    }
}

// What an unpack of the block costs, measured in a child process: the length it answered and
// the growth of the child's peak memory.
ChildPeak UnpackInChild(const std::vector<uint8_t>& block, PackKind kind)
{
    return MeasureInChild([&] {
        std::vector<uint8_t> copy = block, out;
        return static_cast<int>(UnpackBuffer(copy.data(), copy.size(), kind, out) != 0);
    });
}

TEST(PackedFile, EachKindRefusesMoreThanItsLimitWithoutAllocatingIt)
{
    // Deflated zeros pass the ratio check honestly; only the kind's limit stops them. The
    // largest payload any kind lets through is a quarter of a gigabyte: refused at once, the
    // child grows by about the two copies of the block (under a megabyte each here).
    constexpr int64_t kBoundKb = 16 * 1024;
    for (const NamedPackKind& k : AllPackKinds()) {
        SCOPED_TRACE(k.name);
        const uint32_t mib = 1u << 20;
        const std::vector<uint8_t> blocks[] = {
            PackedRepeats(k.kind, k.kind.limit + 1, {{std::vector<uint8_t>(mib), k.kind.limit / mib}, {{0}, 1}}),
            PackedGigabyteOfZeros(k.kind),
        };
        for (const std::vector<uint8_t>& block : blocks) {
            const ChildPeak r = UnpackInChild(block, k.kind);
            ASSERT_TRUE(r.ran);
            EXPECT_EQ(r.result, 0);
            EXPECT_LT(r.growthKb, kBoundKb);
        }
    }
    // At its limit a kind takes the payload: the stream builder is sound.
    const uint32_t n = PackKinds::GradSet.limit;
    std::vector<uint8_t> atLimit = PackedRepeats(PackKinds::GradSet, n, {{std::vector<uint8_t>(n / 4, 7), 4}});
    std::vector<uint8_t> out;
    ASSERT_EQ(UnpackBuffer(atLimit.data(), atLimit.size(), PackKinds::GradSet, out), n);
    EXPECT_EQ(out, std::vector<uint8_t>(n, 7));
}

TEST(PackedFile, PayloadAboveTheKindsLimitIsNotPacked)
{
    const std::vector<uint8_t> big(PackKinds::GradSet.limit + 1);
    EXPECT_THROW(PackBuffer(big.data(), big.size(), PackKinds::GradSet), ArchiveError);
    EXPECT_GT(PackBuffer(big.data(), big.size(), PackKinds::Project).size(), kPackHeaderSize);
}

// A file of over 16 MB is refused before it is read: the reader grows by a fraction of it. (The
// bound leaves room for what the sanitized build's own runtime takes in the child, seen up to
// 1.8 MB.)
TEST(PackedFile, FileLongerThanAnyPackedFileOfItsKindIsNotRead)
{
    TempDir dir;
    const PackKind kind = PackKinds::Resource;
    const std::string path = dir.file("ires.dat");
    const std::vector<uint8_t> payload = SamplePayload(1000);
    std::vector<uint8_t> block = PackBuffer(payload.data(), payload.size(), kind);
    block.resize(kind.limit + kind.limit / 100 + 29);
    WriteFileAtomic(path, block);
    std::vector<uint8_t> out;
    const ChildPeak r = MeasureInChild([&] { return int(UnpackFileBuffer(path, kind, out)); });
    ASSERT_TRUE(r.ran);
    EXPECT_EQ(r.result, 0);
    EXPECT_LT(r.growthKb, 4 * 1024);
}

TEST(PackedFile, EmptyPayloadPacksButUnpacksAsFailure)
{
    const std::vector<uint8_t> block = PackBuffer(nullptr, 0, PackKinds::GradSet);
    uLongf n = 64;
    uint8_t z[64];
    ASSERT_EQ(compress2(z, &n, nullptr, 0, 9), Z_OK);
    EXPECT_EQ(block.size(), 8 + n);
    std::vector<uint8_t> out{1, 2, 3};
    EXPECT_EQ(UnpackCopy(block, PackKinds::GradSet, out), 0u);
}

TEST(PackedFile, FailedSaveKeepsThePreviousFile)
{
    TempDir dir;
    const std::string path = dir.file("logo.qpr");
    const std::vector<uint8_t> first = SamplePayload(3000, 7);
    PackToFile(first.data(), first.size(), path, PackKinds::Project);

    const std::vector<uint8_t> second = SamplePayload(90000, 9);
    SetAtomicWriteFailAfter(10);
    EXPECT_THROW(PackToFile(second.data(), second.size(), path, PackKinds::Project), FileError);
    SetAtomicWriteFailAfter(-1);

    std::vector<uint8_t> out;
    EXPECT_EQ(UnpackFileBuffer(path, PackKinds::Project, out), first.size());
    EXPECT_EQ(out, first);
    EXPECT_THROW(PackToFile(first.data(), first.size(), dir.file("no/such/folder.dat"), PackKinds::Project),
                 FileError);
}

TEST(Scrambler, KeystreamDependsOnlyOnPositionAndStepAndInverts)
{
    const std::vector<uint8_t> data = SamplePayload(512);
    std::vector<uint8_t> zeros(512, 0), scrambled = data;
    Scrambler::Scramble(zeros.data(), zeros.size(), Scrambler::kStepC);
    Scrambler::Scramble(scrambled.data(), scrambled.size(), Scrambler::kStepC);
    for (size_t i = 0; i < data.size(); ++i)
        ASSERT_EQ(scrambled[i], static_cast<uint8_t>(data[i] + zeros[i])) << i;

    // The keystream is part of the file format, fixed for good: the first key bytes of two
    // steps. Byte 0 of step C comes from the state 0x7F5DB876 (the seed plus one step), whose
    // bytes give (0x76 & 0xB8 | 0x5D) + 0x7F = 0xFC.
    EXPECT_EQ(std::vector<uint8_t>(zeros.begin(), zeros.begin() + 6),
              std::vector<uint8_t>({0xFC, 0x4B, 0xB2, 0x1E, 0x13, 0x34}));
    std::vector<uint8_t> keysA(6, 0);
    Scrambler::Scramble(keysA.data(), keysA.size(), Scrambler::kStepA);
    EXPECT_EQ(keysA, std::vector<uint8_t>({0x57, 0x1D, 0xF2, 0xCF, 0x9E, 0x7D}));

    // A block unscrambled part by part, each from its offset, comes out as unscrambled whole.
    std::vector<uint8_t> parts = scrambled;
    for (size_t from : {size_t(0), size_t(1), size_t(200), size_t(511)}) {
        const size_t to = from == 0 ? 1 : from == 1 ? 200 : from == 200 ? 511 : parts.size();
        Scrambler::Unscramble(parts.data() + from, to - from, Scrambler::kStepC, from);
    }
    EXPECT_EQ(parts, data);
    Scrambler::Unscramble(scrambled.data(), scrambled.size(), Scrambler::kStepC);
    EXPECT_EQ(scrambled, data);

    // Every group has its own step.
    const std::set<uint32_t> steps = {Scrambler::kStepA, Scrambler::kStepB, Scrambler::kStepC,
                                      Scrambler::kStepD, Scrambler::kStepE, Scrambler::kStepF};
    EXPECT_EQ(steps.size(), 6u);
}

// A stream unpacks only as far as it is asked, with the bytes the whole read gives, and ends
// refusing every file the whole read refuses; a large file is mapped, a small one read.
TEST(PackedBytes, UnpacksAsFarAsAskedAndRefusesAsTheWholeReadDoes)
{
    TempDir dir;
    const PackKind kind = PackKinds::FontLib;
    for (const size_t size : {size_t(600000), size_t(3000)}) {
        SCOPED_TRACE(size);
        const std::vector<uint8_t> payload = SamplePayload(size, 11);
        for (const PackedCase& c : GoodAndDamaged(payload, kind)) {
            SCOPED_TRACE(c.what);
            const std::string path = dir.file("stream.dat");
            WriteFileAtomic(path, c.bytes);
            std::vector<uint8_t> whole;
            EXPECT_EQ(UnpackFileBuffer(path, kind, whole) != 0, c.whole);
            PackedBytes s;
            const bool opened = s.Open(path, kind);
            if (!c.whole) {
                EXPECT_FALSE(opened && s.Whole());
                continue;
            }
            ASSERT_TRUE(opened);
            EXPECT_EQ(s.Length(), payload.size());
            const size_t first = s.FillTo(1000);
            ASSERT_GE(first, 1000u);
            if (size > 200000) {
                EXPECT_LT(first, payload.size() / 2);  // the rest is still packed
            }
            EXPECT_TRUE(std::equal(s.Data(), s.Data() + first, payload.begin()));
            EXPECT_TRUE(s.Whole());
            EXPECT_EQ(s.FillTo(payload.size() + 1), payload.size());
            EXPECT_TRUE(std::equal(s.Data(), s.Data() + s.Ready(), payload.begin(), payload.end()));
            EXPECT_FALSE(s.Failed());
        }
    }
    PackedBytes missing;
    EXPECT_FALSE(missing.Open(dir.file("nothing.dat"), kind));
}
