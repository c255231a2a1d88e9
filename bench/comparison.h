// The closing table of a benchmark run: each measure of today's code beside
// its peer, as a ratio. Benchmarks are found by the name they were
// registered under; a repeated benchmark counts with its median.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace bench {

// What a row compares: the time of one iteration, or the "bytes" counter.
enum class Quantity { Time, Bytes };

// A row "label | today | peer | today/peer".
void addComparison(std::string label, std::string today, std::string peer, Quantity quantity);

// A row without a peer: (minuend - subtrahend) / divisor of two times.
void addDifference(std::string label, std::string minuend, std::string subtrahend, double divisor);

// A counter of a benchmark (of its median run) beside the same counter of
// its peer, as a ratio; with an empty peer the counter alone.
void addCounter(std::string label, std::string today, std::string peer, std::string counter);

// The console output, and the values the table needs.
class TableReporter : public benchmark::ConsoleReporter {
 public:
  explicit TableReporter(OutputOptions options) : ConsoleReporter(options) {}
  void ReportRuns(const std::vector<Run>& runs) override;
  // Rows whose benchmarks ran, as Markdown table lines with a header.
  void printTable(std::ostream& out) const;

 private:
  struct Value {
    double seconds = 0;
    double bytes = -1;
    bool median = false;
    std::map<std::string, double> counters;
  };
  const Value* find(const std::string& name) const;

  std::map<std::string, Value> values_;
};

}  // namespace bench
