// The libraries a template description refers to, built once for a suite from the shipped
// sources, with the built-in fonts in the font table.
#pragma once

#include "DataTool.h"
#include "TemplateSource.h"

#include "imaging/FtLib.h"
#include "platform/MessageBox.h"
#include "scene/PqStyleLib.h"
#include "scene/ShapeLib.h"
#include "scene/TmpScene.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>

// Joins rel onto the source folder named by QUILLANE_SOURCE_DIR, e.g. "/src" and "data/fonts" give
// "/src/data/fonts"; without the variable, rel stays relative to the working directory.
inline std::string SourceFile(const std::string& rel)
{
    const char* src = std::getenv("QUILLANE_SOURCE_DIR");
    return src ? std::string(src) + "/" + rel : rel;
}

// Runs the tool on in-memory streams and copies their text only into the pointers given.
inline int RunTool(const std::vector<std::string>& args, std::string* err = nullptr, std::string* out = nullptr)
{
    std::ostringstream outs, errs;
    const int status = RunDataTool(args, outs, errs);
    if (err) *err = errs.str();
    if (out) *out = outs.str();
    return status;
}

class TemplateLibsTest : public testing::Test {
protected:
    // Font loading needs the library initialised first, and more than 30 fonts must load. The tool
    // writes both data files into the temporary folder before the libraries read them back.
    static void SetUpTestSuite()
    {
        ASSERT_EQ(FtLib::InitLibrary(), 0);
        ASSERT_GT(LoadTemplateFonts(SourceFile("data/fonts")), 30);
        dir = std::make_unique<TempDir>();
        ASSERT_EQ(RunTool({"shapes", "build", dir->file("out7.dat"), SourceFile("data/shapes/shapes.txt")}), 0);
        ASSERT_EQ(RunTool({"styles", "build", dir->file("style.dat"), SourceFile("data/styles/styles.txt")}), 0);
        shapes = std::make_unique<ShapeLib>();
        styles = std::make_unique<PqStyleLib>();
        ASSERT_TRUE(shapes->Read(dir->file("out7.dat")));
        ASSERT_TRUE(styles->LoadFrom(dir->file("style.dat")));
    }
    // The libraries are released before the folder that holds their files goes.
    static void TearDownTestSuite()
    {
        shapes.reset();
        styles.reset();
        dir.reset();
    }
    void SetUp() override
    {
        // Each message is recorded and answered with IdOk, so nothing waits for a user and tests
        // can expect messages to stay empty.
        SetMessagePresenter([this](const std::string& text, int) {
            messages.push_back(text);
            return IdOk;
        });
    }
    // Cleared so the presenter, which captures this fixture, does not outlive it.
    void TearDown() override { SetMessagePresenter(nullptr); }

    // Returns the reader's error text, empty on success; scenes go into read and notes into notes.
    std::string Read(const std::string& text)
    {
        return ReadTemplateSource(text, TemplateLibs{shapes.get(), styles.get()}, read, &notes);
    }

    static inline std::unique_ptr<TempDir> dir;
    static inline std::unique_ptr<ShapeLib> shapes;
    static inline std::unique_ptr<PqStyleLib> styles;
    OwnedList<TmpScene> read;
    std::vector<TemplateNote> notes;
    std::vector<std::string> messages;
};
