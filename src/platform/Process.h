// Process services: clock, random numbers, immediate exit and opening web pages.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Milliseconds from a monotonic clock (arbitrary origin).
uint64_t TickCount();
// Tests may drive the clock; nullptr restores the real one.
void SetTickSource(std::function<uint64_t()> source);

// Pseudo-random numbers 0..32767, seeded from the time at first use.
int Rand();
void SeedRand(unsigned seed);
// Tests may supply the numbers (taken modulo 32768); nullptr restores the generator.
void SetRandSource(std::function<int()> source);

// Ends the process at once with status: no destructors, no buffered output flushed.
// With a hook installed (tests), the hook is called instead and ExitNow returns when it does.
void ExitNow(int status);
void SetExitHook(std::function<void(int)> hook);

// The last words of a program that ends without unwinding (a lost display, Cancel in the
// fatal-error report): the hook the application installs keeps the user's work, then the
// files still being written are removed. Runs once; later calls do nothing.
void SetLastChanceHook(std::function<void()> hook);
void RunLastChance();

// Opens a web address or a file with the desktop's handler (xdg-open), started with an argument
// vector, never through a shell, in its own session. Says whether the handler took the page,
// could not be started at all (detail: the errno of the start), or ran and said it failed
// (detail: its exit status, or the signal that ended it, negated). The caller waits for that
// answer a few seconds at most; a handler still running then counts as having taken it.
struct OpenResult {
    enum Outcome { Opened, NotStarted, Refused } outcome = Opened;
    int detail = 0;
    explicit operator bool() const { return outcome == Opened; }
    // What went wrong, for a message: empty when the page was opened.
    std::string Why() const;
};
OpenResult OpenUrl(const std::string& urlOrPath);
