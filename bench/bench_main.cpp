// Runs the registered benchmarks, then prints each measure beside its peer.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <iostream>

#include "comparison.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Colours for a terminal only: scripts/bench keeps the output.
  bench::TableReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Defaults
                                                      : benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printTable(std::cout);
  benchmark::Shutdown();
  return 0;
}
