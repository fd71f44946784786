// Test entry point: every test process gets its own settings and data folders, so no test
// touches the user's real configuration.
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    static TempDir home("quillane-test-home");
    const std::string config = home.path() + "/config", data = home.path() + "/data";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
