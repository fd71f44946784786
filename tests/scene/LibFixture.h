// The fixture of the library and template file tests: FreeType and traced-call reports as in
// the shape tests, the messages shown, and a program folder and user data folder of its own.
#pragma once

#include "ShapeFixture.h"

#include "platform/Clipboard.h"
#include "platform/MessageBox.h"
#include "support/EnvVar.h"
#include "support/TempDir.h"

#include <memory>
#include <string>
#include <vector>

class LibTest : public ShapeTest {
protected:
    void SetUp() override
    {
        ShapeTest::SetUp();
        SetMessagePresenter([this](const std::string& text, int) {
            messages.push_back(text);
            return IdOk;
        });
    }
    void TearDown() override
    {
        SetMessagePresenter(nullptr);
        ShapeTest::TearDown();
    }

    TempDir prog{"quillane-prog"};
    TempDir user{"quillane-user"};
    EnvVar progEnv{"QUILLANE_PROGRAM_DIR", prog.path()};
    EnvVar userEnv{"XDG_DATA_HOME", user.path()};
    std::vector<std::string> messages;
};

// The same with a clipboard in memory, for the tests that copy and paste too.
class ClipLibTest : public LibTest {
protected:
    void SetUp() override
    {
        LibTest::SetUp();
        auto owned = std::make_unique<MemoryClipboard>();
        clip = owned.get();
        SetClipboardBackend(std::move(owned));
    }
    void TearDown() override
    {
        SetClipboardBackend(nullptr);
        LibTest::TearDown();
    }

    MemoryClipboard* clip = nullptr;
};
