/*
 * Makes a uniquely named folder for a test under TMPDIR, or /tmp when TMPDIR is unset or empty,
 * and deletes it with all its contents when the object is destroyed; two helpers write and read
 * whole files in binary mode.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

TempDir::TempDir(const char* prefix)
{
    const char* base = std::getenv("TMPDIR");
    // mkdtemp needs a name ending in six X characters and rewrites them in place, which is why the
    // buffer from data() is passed.
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/" + prefix + "-XXXXXX";
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir()
{
    std::error_code ec;
    // The owner's permissions are added back first so that a folder a test left without them can
    // still be emptied; passing ec makes failures set the code instead of throwing from the
    // destructor.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

void WriteTestFile(const std::string& path, const std::string& bytes)
{
    std::ofstream f(path, std::ios::binary);
    f << bytes;
}

std::string ReadTestFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}
