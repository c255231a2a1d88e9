#include "run_env.h"

#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

namespace bench {

std::string setting(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::map<std::string, std::string> readAssignments(const std::string& path) {
  std::map<std::string, std::string> values;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    const auto equals = line.find('=');
    if (equals != std::string::npos && line[0] != '#')
      values[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return values;
}

std::vector<std::string> brokerSettings() {
  std::vector<std::string> out;
  const std::string file = setting("RABBITMQ_ENV_FILE");
  if (file.empty()) return out;
  for (const auto& [name, value] : readAssignments(file))
    if (name.starts_with("PYLMQSC_")) out.push_back(name + "=" + value);
  return out;
}

namespace {

// A "Name:  N kB" line of the process's status, in bytes.
double statusBytes(const std::string& process, std::string_view name) {
  std::ifstream in("/proc/" + process + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.size() > name.size() && line.compare(0, name.size(), name) == 0 &&
        line[name.size()] == ':')
      return std::strtod(line.c_str() + name.size() + 1, nullptr) * 1024;
  return -1;
}

}  // namespace

std::string brokerProcess() {
  const std::string folder = readAssignments(setting("RABBITMQ_ENV_FILE"))["RABBITMQ_DIR"];
  std::ifstream in(folder + "/server.pid");
  std::string pid;
  return folder.empty() || !std::getline(in, pid) ? std::string() : pid;
}

double residentBytes(const std::string& process) { return statusBytes(process, "VmRSS"); }

double peakResidentBytes(const std::string& process) { return statusBytes(process, "VmHWM"); }

bool resetPeakResident(const std::string& process) {
  std::ofstream out("/proc/" + process + "/clear_refs");
  out << "5\n";
  out.flush();
  return static_cast<bool>(out);
}

namespace {

// Two neighbouring tick fields of the process's stat line, counted from
// the one after the command name, in seconds; -1 when unknown.
double statSeconds(const std::string& process, int first) {
  std::ifstream in("/proc/" + process + "/stat");
  std::string line;
  if (!std::getline(in, line)) return -1;
  // The command name in parentheses may hold blanks: fields count from the
  // last parenthesis.
  const size_t end = line.rfind(')');
  if (end == std::string::npos) return -1;
  std::istringstream fields(line.substr(end + 1));
  std::string field;
  for (int i = 0; i < first; ++i)
    if (!(fields >> field)) return -1;
  long long one = -1, two = -1;
  if (!(fields >> one >> two)) return -1;
  return static_cast<double>(one + two) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace

// The process's CPU clock is its run time in nanoseconds, threads that
// ended included; the stat line's ticks (10 ms) are too coarse for a few
// hundred requests. utime and stime, the 12th and 13th fields after the
// name, serve where the clock cannot be read.
double cpuSeconds(const std::string& process) {
  clockid_t clock = CLOCK_PROCESS_CPUTIME_ID;
  timespec used{};
  const bool self = process == "self";
  char* end = nullptr;
  const long pid = self ? 0 : std::strtol(process.c_str(), &end, 10);
  if ((self || (pid > 0 && end && *end == '\0' && clock_getcpuclockid(pid, &clock) == 0)) &&
      clock_gettime(clock, &used) == 0)
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
  return statSeconds(process, 11);
}

double waitedChildrenCpuSeconds(const std::string& process) { return statSeconds(process, 13); }

}  // namespace bench
