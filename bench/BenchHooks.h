// The benchmarks are built into a few programs, each holding the cases of several files; the
// programs share one main (BenchMain.cpp). A file that needs more than BENCHMARK registrations
// hands main its steps here from a static initialiser:
//   OnChild:   a way in for a child process that a case starts from the same program;
//   OnStart:   registering cases that are made at run time, before the filter picks them;
//   OnSummary: a table printed after every case ran, from the runs of this invocation.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace benchhooks {

using Run = benchmark::BenchmarkReporter::Run;
using ChildFn = int (*)(int argc, char** argv);  // -1 when argv is not its child's
using StartFn = void (*)();
using SummaryFn = void (*)(const std::vector<Run>& runs);

bool OnChild(ChildFn fn);
bool OnStart(StartFn fn);
bool OnSummary(SummaryFn fn);

// The figure of a case for a summary: its median when it ran repeatedly (from the aggregate,
// or from the runs when only those were kept), its one run otherwise; real (or manual) time
// per iteration in the case's unit, or the counter named; 0 when it did not run. name is the
// function's name (every argument of it) or the name with its arguments ("BM_X/threads:1").
double Figure(const std::vector<Run>& runs, const std::string& name, const char* counter = nullptr);

} // namespace benchhooks
