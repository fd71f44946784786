// Records the fatal-error reports shown while it lives and answers them (Retry by default).
#pragma once

#include "imaging/Veri.h"

#include <string>
#include <vector>

struct VeriRecorder {
    std::vector<std::string> reports;
    int answer = 1;

    VeriRecorder()
    {
        SetVeriPresenter([this](const std::string& r) {
            reports.push_back(r);
            return answer;
        });
    }
    ~VeriRecorder() { SetVeriPresenter(nullptr); }
    VeriRecorder(const VeriRecorder&) = delete;
    VeriRecorder& operator=(const VeriRecorder&) = delete;

    // Whether the only report shown so far names this failed line.
    bool Reported(const std::string& line) const
    {
        return reports.size() == 1 && reports[0].find("Error in line: " + line + "\r\n") != std::string::npos;
    }
};
