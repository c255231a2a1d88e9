/*
 * Gathers the settings and the file's DNs on first use and keeps them in function-local statics,
 * so a later change to either goes unseen. The DN list takes its path from the settings, and the
 * picker draws from that list.
 */
#include "ldif_data.h"

#include <fstream>

#include "run_env.h"

namespace bench::ldif {

const Settings& settings() {
  static const Settings values = [] {
    Settings s;
    s.file = setting("BENCH_LDIF_FILE");
    s.entries = setting("BENCH_LDIF_ENTRIES");
    if (s.entries.empty()) s.entries = "?";
    s.slapaddConf = setting("BENCH_SLAPADD_CONF");
    s.slapaddData = setting("BENCH_SLAPADD_DATA");
    s.slapd = readAssignments(setting("SLAPD_ENV_FILE"));
    return s;
  }();
  return values;
}

std::string benchmarkName(const char* measure, const char* who) {
  return std::string("ldif/") + measure + "/" + settings().entries + "/" + who;
}

const std::vector<std::string>& fileDns() {
  static const std::vector<std::string> dns = [] {
    std::vector<std::string> found;
    std::ifstream in(settings().file);
    for (std::string line; std::getline(in, line);)
      if (line.rfind("dn: ", 0) == 0) found.push_back(line.substr(4));
    return found;
  }();
  return dns;
}

// Needs a file with at least one DN, as the remainder is taken by the list's size. The shift keeps
// the upper 31 bits, because the low bits of such a generator repeat in short cycles.
const std::string& DnPicker::next() {
  state_ = state_ * 6364136223846793005u + 1442695040888963407u;
  return fileDns()[(state_ >> 33) % fileDns().size()];
}

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace bench::ldif
