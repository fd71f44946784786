// Outside programs that tests check their results with, started from PATH with an argument
// vector (never through a shell), their output thrown away.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// The started program's id, -1 when it cannot be started.
pid_t StartTool(std::vector<std::string> args);
// The exit status of a started program, -1 when it did not end normally.
int WaitTool(pid_t pid);
// Runs a program to its end: its exit status, -1 when it could not run or did not end normally.
int RunTool(std::vector<std::string> args);
