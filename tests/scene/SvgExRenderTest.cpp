// The written document checked by outside tools: well-formed XML (xmllint) that an SVG
// renderer accepts (rsvg-convert). Skipped when the tools are not installed.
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
        EXPECT_EQ(RunTool({"rsvg-convert", "-o", pngPath, svgPath}), 0);
        EXPECT_GT(ReadTestFile(pngPath).size(), 8u);
    }
    if (!any) GTEST_SKIP() << "neither xmllint nor rsvg-convert is installed";
}
