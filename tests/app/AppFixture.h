// The fixture of the application tests: a headless window system, settings and user data of
// their own, the messages shown and the fatal-error reports recorded, and the application
// started on the program folder of the build.
#pragma once

#include "app/main/LogoApp.h"
#include "controls/UiEnv.h"
#include "imaging/Veri.h"
#include "platform/MessageBox.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/WindowSystem.h"
#include "support/EnvVar.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class AppTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetMessagePresenter([this](const std::string& text, int buttons) {
            messages.push_back(text);
            return buttons == MsgYesNoCancel ? answer : IdOk;
        });
        SetVeriPresenter([this](const std::string& r) {
            reports.push_back(r);
            return 1;
        });
        ws = HeadlessBackend::Start(&hb);
        ScreenInfo screen;
        screen.widthPx = 1280;
        screen.heightPx = 800;
        screen.widthMm = 338;
        screen.heightMm = 211;
        screen.dpi = 96;
        hb->SetScreen(screen);
    }
    void TearDown() override
    {
        Stop();
        ws.reset();
        UiEnv::SetScale(1.0f);
        SetMessagePresenter(nullptr);
        SetVeriPresenter(nullptr);
        VeriTrace::depth = 0;
        VeriTrace::busy = 0;
    }

    // Constructs the application and runs its start-up with the arguments given. Without a
    // project that opens, start-up shows the template library; it is closed by its close box,
    // as by a user who wants a blank canvas, unless the test gives a step of its own for it.
    // (When no library opens, the closing step finds nothing to close.)
    int Start(const std::vector<std::string>& args = {}, std::function<void()> library = {})
    {
        hb->Script(library ? std::move(library) : [this] {
            ws->PumpUntilIdle();
            if (ws->Text(ws->Active()) == "Quillane: Logo Templates") hb->RequestClose(ws->Active());
        });
        app = std::make_unique<LogoApp>();
        app->SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return openerWorks ? OpenResult{} : openerFailure;
        });
        const int ok = app->InitInstance(args);
        ws->PumpUntilIdle();
        return ok;
    }
    void Stop()
    {
        if (!app) return;
        app->ExitInstance();
        app.reset();
    }
    MainWnd& Main() { return app->mwnd; }
    std::string Title() const { return ws->Text(app->mwnd.Handle()); }

    TempDir home{"quillane-app-test"};
    EnvVar settingsEnv{"QUILLANE_SETTINGS_FILE", home.file("settings.ini")};
    EnvVar dataEnv{"XDG_DATA_HOME", home.file("data")};
    HeadlessBackend* hb = nullptr;
    std::unique_ptr<WindowSystem> ws;
    std::unique_ptr<LogoApp> app;
    std::vector<std::string> messages, reports, opened;
    int answer = IdNo;
    bool openerWorks = true;
    OpenResult openerFailure{OpenResult::NotStarted, ENOENT};  // what the opener says when it fails
};
