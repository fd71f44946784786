#include "app/dialogs/ShowOutcome.h"
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <vector>

// Only a result that says something reaches the user: a failure with the error icon, a done
// result with a word about what was done with the information icon, going on.
TEST(ShowOutcome, ShowsAFailureWithItsReasonAndADoneResultsWord)
{
    std::vector<MessageRequest> shown;
    SetMessageBoxPresenter([&](const MessageRequest& r) {
        shown.push_back(r);
        return int(IdOk);
    });
    struct Case {
        Outcome o;
        bool ok;
        const char* text;  // "" when nothing is shown
        int icon;
    };
    const Case cases[] = {
        {Outcome::Done(), true, "", 0},
        {Outcome::Stopped(), false, "", 0},
        {Outcome::Failed("File could not be saved: a.png", "No space left on device"), false,
         "File could not be saved: a.png\nNo space left on device", MsgIconError},
        {Outcome::Severe("Canvas too large"), false, "Canvas too large", MsgIconError},
        {Outcome::Noted("Only part of a text is drawn"), true, "Only part of a text is drawn", MsgIconInfo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        shown.clear();
        EXPECT_EQ(ShowOutcome(c.o), c.ok);
        if (*c.text == 0) {
            EXPECT_TRUE(shown.empty());
            continue;
        }
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, c.text);
        EXPECT_EQ(shown[0].buttons, MsgOk);
        EXPECT_EQ(shown[0].icon, c.icon);
    }
    SetMessageBoxPresenter(nullptr);
}
