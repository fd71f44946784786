/*
 * Installs a presenter that shows the fatal report in a dialog; a zero answer prints it to
 * standard error and returns 2.
 */
#include "imaging/VeriDialog.h"

#include <cstdio>

#include "imaging/Veri.h"
#include "platform/ui/VeriDlg.h"

void UseVeriDialog()
{
    SetVeriPresenter([](const std::string& report) {
        const int answer = ShowVeriReport(report);
        if (answer != 0) return answer;
        std::fprintf(stderr, "Fatal Error\n%s\n", report.c_str());
        return 2;
    });
}
