// The program as a user starts it, on the headless backend at a screen size of the
// benchmark's choosing, with settings and user data in a folder of its own (the program's data
// lie beside the benchmark). Start-up shows the template library; it is closed as a user
// wanting a blank canvas closes it.
#pragma once

#include "app/main/LogoApp.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/WindowSystem.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

struct HeadlessProgram {
    HeadlessBackend* hb = nullptr;
    std::unique_ptr<WindowSystem> ws;
    std::unique_ptr<LogoApp> app;

    HeadlessProgram(const char* folder, int w, int h)
    {
        const std::string home = (std::filesystem::temp_directory_path() / folder).string();
        setenv("QUILLANE_SETTINGS_FILE", (home + "/settings.ini").c_str(), 1);
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        ws = HeadlessBackend::Start(&hb);
        ScreenInfo screen;
        screen.widthPx = w;
        screen.heightPx = h;
        screen.dpi = 96;
        hb->SetScreen(screen);
        hb->Script([this] {
            ws->PumpUntilIdle();
            if (ws->Text(ws->Active()) == "Quillane: Logo Templates") hb->RequestClose(ws->Active());
        });
        app = std::make_unique<LogoApp>();
        app->InitInstance({});
        ws->PumpUntilIdle();
    }
    ~HeadlessProgram()
    {
        app->ExitInstance();
        app.reset();
        ws.reset();
    }
    HeadlessProgram(const HeadlessProgram&) = delete;
    HeadlessProgram& operator=(const HeadlessProgram&) = delete;
};
