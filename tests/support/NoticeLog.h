// A change notice that counts what the document says: installed for its lifetime, it restores
// the one it replaced when it goes. Passing on, it also hands each notice to that one (the
// main window's), so that the program still hears what the test counts.
#pragma once

#include "scene/SceneNotice.h"

#include <cstddef>

class NoticeLog : public SceneNotice {
public:
    explicit NoticeLog(bool passOn = false) : previous_(GetSceneNotice()), passOn_(passOn)
    {
        SetSceneNotice(this);
    }
    ~NoticeLog() override { SetSceneNotice(previous_); }
    NoticeLog(const NoticeLog&) = delete;
    NoticeLog& operator=(const NoticeLog&) = delete;

    void SceneChanged() override
    {
        ++count;
        if (passOn_ && previous_) previous_->SceneChanged();
    }
    void SceneReplaced() override
    {
        ++replaced;
        if (passOn_ && previous_) previous_->SceneReplaced();
    }
    // The edit notices since the last Take, which starts the count again.
    size_t Take()
    {
        const size_t n = count;
        count = 0;
        return n;
    }

    size_t count = 0;
    size_t replaced = 0;

private:
    SceneNotice* previous_;
    bool passOn_;
};
