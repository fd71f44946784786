/*
 * Sends each user message to one process-wide presenter, which can be replaced and by default
 * writes to standard error.
 */
#include "imaging/UserMessage.h"

#include <cstdio>
#include <utility>

namespace {

void DefaultPresenter(const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }

UserMessagePresenter& Presenter()
{
    static UserMessagePresenter p = DefaultPresenter;
    return p;
}

}  // namespace

void UserMessage(const std::string& text) { Presenter()(text); }

void SetUserMessagePresenter(UserMessagePresenter p)
{
    // Never left empty, so UserMessage always has a presenter to call.
    Presenter() = p ? std::move(p) : UserMessagePresenter(DefaultPresenter);
}
