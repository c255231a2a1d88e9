/*
 * Collects table rows from the benchmark files and, once the benchmarks have run, prints them as
 * Markdown lines. The add functions only queue rows by benchmark name, so a row may be added
 * before its benchmarks are registered or run. ReportRuns keeps one result per name while still
 * passing every run on to the console, and printTable joins rows to results, so it has to come
 * after the runs.
 */
#include "comparison.h"

#include <cmath>
#include <cstdio>

namespace bench {
namespace {

// One struct serves three kinds of row: a non-empty counter makes a counter row, otherwise
// difference decides, and quantity matters only when neither applies.
struct Row {
  std::string label;
  std::string today;
  std::string peer;  // for a difference: the subtrahend
  Quantity quantity;
  bool difference;
  double divisor;
  std::string counter;  // a counter row's
};

// A local static is built on first use, so initialisers of globals in other files can add rows
// whatever order the files are initialised in.
std::vector<Row>& rows() {
  static std::vector<Row> all;
  return all;
}

std::string format(const char* pattern, double value, const char* unit) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, value, unit);
  return text;
}

// Three significant digits in the unit that suits the value.
std::string withUnit(double value, const char* const units[], double step, int count) {
  int unit = 0;
  // The last unit takes whatever is left, however large. With step 1000, 1234567 bytes is divided
  // twice and prints as 1.23 MB. fabs lets a negative difference scale the same way.
  while (unit + 1 < count && std::fabs(value) >= step) {
    value /= step;
    ++unit;
  }
  const char* pattern = std::fabs(value) >= 100  ? "%.0f %s"
                        : std::fabs(value) >= 10 ? "%.1f %s"
                                                 : "%.2f %s";
  return format(pattern, value, units[unit]);
}

std::string timeText(double seconds) {
  static const char* const kUnits[] = {"ns", "µs", "ms", "s"};
  return withUnit(seconds * 1e9, kUnits, 1000, 4);
}

std::string bytesText(double bytes) {
  static const char* const kUnits[] = {"B", "KB", "MB", "GB"};
  return withUnit(bytes, kUnits, 1000, 4);
}

std::string ratioText(double ratio) {
  return format(ratio >= 100 ? "%.0f%s" : ratio >= 10 ? "%.1f%s" : "%.2f%s", ratio, "");
}

}  // namespace

void addComparison(std::string label, std::string today, std::string peer, Quantity quantity) {
  rows().push_back({std::move(label), std::move(today), std::move(peer), quantity, false, 1, ""});
}

void addDifference(std::string label, std::string minuend, std::string subtrahend, double divisor) {
  rows().push_back({std::move(label), std::move(minuend), std::move(subtrahend), Quantity::Time,
                    true, divisor, ""});
}

void addCounter(std::string label, std::string today, std::string peer, std::string counter) {
  rows().push_back({std::move(label), std::move(today), std::move(peer), Quantity::Time, false, 1,
                    std::move(counter)});
}

void TableReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    if (run.error_occurred) continue;
    const bool median = run.run_type == Run::RT_Aggregate;
    // Of the aggregates only the median counts; mean and deviation would otherwise overwrite it.
    if (median && run.aggregate_name != "median") continue;
    Value& value = values_[run.run_name.function_name];
    // A plain run never replaces a median already stored; among plain runs the last one wins.
    if (value.median && !median) continue;
    value.median = median;
    // The adjusted time is per iteration in the run's own unit; dividing by the multiplier gives
    // seconds, so benchmarks with different units compare directly.
    value.seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    const auto bytes = run.counters.find("bytes");
    value.bytes = bytes == run.counters.end() ? -1 : static_cast<double>(bytes->second);
    value.counters.clear();
    for (const auto& [name, counter] : run.counters)
      value.counters[name] = static_cast<double>(counter);
  }
  ConsoleReporter::ReportRuns(runs);
}

const TableReporter::Value* TableReporter::find(const std::string& name) const {
  const auto found = values_.find(name);
  return found == values_.end() ? nullptr : &found->second;
}

void TableReporter::printTable(std::ostream& out) const {
  bool header = false;
  for (const Row& row : rows()) {
    const Value* today = find(row.today);
    const bool alone = row.peer.empty();
    // Without a peer the row stands in as its own, so the checks and lookups below need no null
    // case.
    const Value* other = alone ? today : find(row.peer);
    if (!today || !other) continue;
    const auto counter = today->counters.find(row.counter);
    const auto peerCounter = other->counters.find(row.counter);
    if (!row.counter.empty() &&
        (counter == today->counters.end() || peerCounter == other->counters.end()))
      continue;
    // The header waits for the first row whose benchmarks ran, so a filtered run that matches none
    // prints no table.
    if (!header) {
      out << "\n| measure | today | peer | ratio |\n|---|---|---|---|\n";
      header = true;
    }
    if (!row.counter.empty() && alone) {
      out << "| " << row.label << " | " << ratioText(counter->second) << " | - | - |\n";
      continue;
    }
    if (!row.counter.empty()) {
      out << "| " << row.label << " | " << ratioText(counter->second) << " | "
          << ratioText(peerCounter->second) << " | "
          << ratioText(counter->second / peerCounter->second) << " |\n";
      continue;
    }
    if (row.difference) {
      out << "| " << row.label << " | " << timeText((today->seconds - other->seconds) / row.divisor)
          << " | - | - |\n";
      continue;
    }
    if (row.quantity == Quantity::Bytes) {
      // -1 marks a result without a bytes counter; a peer of zero is refused too, as it is the
      // divisor.
      if (today->bytes < 0 || other->bytes <= 0) continue;
      out << "| " << row.label << " | " << bytesText(today->bytes) << " | "
          << bytesText(other->bytes) << " | " << ratioText(today->bytes / other->bytes) << " |\n";
      continue;
    }
    out << "| " << row.label << " | " << timeText(today->seconds) << " | "
        << timeText(other->seconds) << " | " << ratioText(today->seconds / other->seconds)
        << " |\n";
  }
}

}  // namespace bench
