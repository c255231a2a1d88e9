// What the LDIF benchmarks share: the generated file scripts/bench names
// (BENCH_LDIF_FILE, BENCH_LDIF_ENTRIES), the peers' settings
// (BENCH_SLAPADD_CONF, BENCH_SLAPADD_DATA, SLAPD_ENV_FILE), the DNs to read
// and the benchmarks' names.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace bench::ldif {

struct Settings {
  std::string file;     // empty: no LDIF benchmarks
  std::string entries;  // the number of person entries, as text
  std::string slapaddConf;
  std::string slapaddData;
  std::map<std::string, std::string> slapd;  // the test slapd's env file
};

const Settings& settings();

// "ldif/<measure>/<entries>/<who>".
std::string benchmarkName(const char* measure, const char* who);

// The DNs of the file, in its order.
const std::vector<std::string>& fileDns();

// Spreads reads over the whole file, the same sequence for every reader.
class DnPicker {
 public:
  const std::string& next();

 private:
  uint64_t state_ = 42;
};

using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point start);

}  // namespace bench::ldif
