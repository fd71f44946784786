// The message window: an icon, the text (wrapped), and a row of buttons (OK; OK and Cancel;
// Yes and No; Yes, No and Cancel) centred below, the first one default. Escape and the close
// box answer Cancel where there is one, else No (Yes/No) or OK; the Y and N keys answer Yes and
// No where those are offered.
#pragma once

#include "platform/MessageBox.h"
#include "platform/ui/Dialog.h"

class MessageDlg : public Dialog {
public:
    explicit MessageDlg(const MessageRequest& request);
    // Runs it over the request's owner (else the active window) and answers IdOk .. IdNo.
    int Run();

protected:
    bool OnCommand(int id, unsigned code, WndHandle control) override;
    void OnCancel() override;
    bool PreTranslateMsg(Msg& m) override;
    void PaintBackground(Dc& dc) override;

private:
    MessageRequest req_;
    std::vector<std::string> lines_;
    Rect iconRect_, textRect_;
};

int RunMessageDlg(const MessageRequest& request);
// Draws one of the message icons into r (a square).
void DrawMessageIcon(Dc& dc, const Rect& r, int icon);
