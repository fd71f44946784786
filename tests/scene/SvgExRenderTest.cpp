// The written document checked by outside tools: well-formed XML (xmllint) that an SVG
// renderer accepts (rsvg-convert). Skipped when the tools are not installed.
#include "imaging/PictureFile.h"
#include "imaging/SImage.h"
#include "scene/SvgEx.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs a program found on PATH with fixed arguments, its output thrown away; -1 when it
// cannot be started.
int RunTool(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool Have(const char* tool) { return RunTool({tool, "--version"}) == 0; }

SvgEx Sample()
{
    SvgEx svg(64, 48);
    svg.rect(0, 0, 64, 48, Vec3(1, 1, 1), 1);
    svg.bpath();
    svg.moveto(4, 4);
    svg.lineto(60, 4);
    svg.conicto(62, 24, 60, 44);
    svg.cubicto(40, 46, 20, 40, 4, 44);
    svg.moveto(20, 20);
    svg.lineto(30, 20);
    svg.lineto(30, 30);
    svg.epath();
    svg.bclip();
    svg.lingrad(0, 0, 64, 0);
    svg.stop(0, Vec3(1, 0, 0), 1);
    svg.stop(1, Vec3(0, 0, 1), 0.5f);
    const Rect all(0, 0, 64, 48);
    svg.gfill(&all);
    svg.eclip();
    svg.radgrad(32, 24, 10);
    svg.stop(0, Vec3(0, 1, 0), 1);
    svg.stop(1, Vec3(0, 1, 0), 0);
    const Rect mid(22, 14, 42, 34);
    svg.gfill(&mid);
    SImage green;
    green.Create(8, 8, 0xFF00FE00);
    svg.image(green, 0, 40);
    return svg;
}

}  // namespace

TEST(SvgExRender, DocumentIsWellFormedAndRenders)
{
    TempDir dir;
    const std::string svgPath = dir.file("sample.svg"), pngPath = dir.file("sample.png");
    ASSERT_EQ(Sample().save(svgPath), 1);
    bool any = false;
    if (Have("xmllint")) {
        any = true;
        EXPECT_EQ(RunTool({"xmllint", "--noout", svgPath}), 0);
    }
    if (Have("rsvg-convert")) {
        any = true;
        ASSERT_EQ(RunTool({"rsvg-convert", "-o", pngPath, svgPath}), 0);
        SImage out;
        ASSERT_EQ(PictureFile::ReadPng(out, pngPath.c_str(), nullptr, 0), 1);
        ASSERT_EQ(out.w, 64);
        ASSERT_EQ(out.h, 48);
        auto ch = [&](int x, int y, int shift) { return static_cast<int>((*out.Pixel(x, y) >> shift) & 255); };
        EXPECT_GE(ch(1, 1, 16), 250) << "white background outside the clip";
        EXPECT_GE(ch(1, 1, 0), 250);
        EXPECT_GT(ch(8, 10, 16), ch(8, 10, 0)) << "the gradient starts red";
        EXPECT_GT(ch(56, 10, 0), ch(56, 10, 16)) << "and ends blue";
        EXPECT_GT(ch(32, 24, 8), ch(32, 24, 16)) << "the radial gradient is green at its centre";
        EXPECT_GE(ch(1, 46, 8), 250) << "the embedded picture";
        EXPECT_LE(ch(1, 46, 16), 5);
    }
    if (!any) GTEST_SKIP() << "neither xmllint nor rsvg-convert is installed";
}
