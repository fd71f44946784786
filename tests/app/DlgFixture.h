// The fixture of the dialog tests, on top of another fixture when asked: a headless window
// system, a settings file of their own, the messages shown recorded and answered from a
// script, and a dialog's picture saved as a PNG file into the folder QUILLANE_UI_SHOTS names,
// for a person to look at.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "imaging/PictureFile.h"
#include "platform/MessageBox.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/VirtualKey.h"
#include "platform/window/WindowSystem.h"
#include "support/EnvVar.h"
#include "support/TempDir.h"

template <class Base = testing::Test>
class DlgTestOn : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        SetMessagePresenter([this](const std::string& text, int buttons) {
            messages.push_back(text);
            if (answers.empty()) return NeutralAnswer(buttons);
            const int a = answers.front();
            answers.pop_front();
            return a;
        });
        ws = HeadlessBackend::Start(&hb);
    }
    void TearDown() override
    {
        ws.reset();
        SetMessagePresenter(nullptr);
        Base::TearDown();
    }
    void Pump() { ws->PumpUntilIdle(); }
    void Key(unsigned vkey, uint32_t ch = 0)
    {
        hb->KeyDown(vkey, ch);
        hb->KeyUp(vkey);
        Pump();
    }
    void Shot(const Wnd& w, const std::string& name)
    {
        Pump();  // the frame shows the last change only once it has been painted
        const char* dir = std::getenv("QUILLANE_UI_SHOTS");
        const PixelBuffer* f = ws->Frame(w.Handle());
        if (!dir || !*dir || !f) return;
        const std::vector<uint8_t> png = PictureFile::EncPng(*f);
        if (FILE* out = std::fopen((std::string(dir) + "/" + name + ".png").c_str(), "wb")) {
            std::fwrite(png.data(), 1, png.size(), out);
            std::fclose(out);
        }
    }

    TempDir home{"quillane-dlg-test"};
    EnvVar settingsEnv{"QUILLANE_SETTINGS_FILE", home.file("settings.ini")};
    HeadlessBackend* hb = nullptr;
    std::unique_ptr<WindowSystem> ws;
    std::vector<std::string> messages;
    std::deque<int> answers;  // scripted answers, in order; then the neutral one
};

using DlgTest = DlgTestOn<>;
