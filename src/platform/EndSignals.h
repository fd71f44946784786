// Logout, shutdown and a plain kill (SIGTERM, SIGHUP, SIGINT) end the program the way a lost
// display does: the unsaved work is kept and a file still being written is removed. Nothing of
// that is safe inside a signal handler, so the handler only marks the request and wakes the
// message loop, which ends the program at its next turn.
#pragma once

// Installs the handlers, leaving ignored what the parent ignores; call once the window
// system runs.
void CatchEndSignals();
// Readable once an end signal has arrived (-1 before CatchEndSignals): the backends wait on it
// beside their own input, so that a program idle in its loop ends at once.
int EndSignalFd();
// The signal that asked the program to end, 0 when none did.
int EndSignalPending();
// When one has: runs the last chance (Process.h) and ends with status 128 + the signal, as a
// shell reports a process ended by it.
void EndOnSignal();
