#include "run_env.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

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

double residentBytes(const std::string& process) {
  std::ifstream in("/proc/" + process + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) * 1024;
  return -1;
}

std::string brokerProcess() {
  const std::string folder = readAssignments(setting("RABBITMQ_ENV_FILE"))["RABBITMQ_DIR"];
  std::ifstream in(folder + "/server.pid");
  std::string pid;
  return folder.empty() || !std::getline(in, pid) ? std::string() : pid;
}

double cpuSeconds(const std::string& process) {
  std::ifstream in("/proc/" + process + "/stat");
  std::string line;
  if (!std::getline(in, line)) return -1;
  // The command name in parentheses may hold blanks: fields count from the
  // last parenthesis, utime and stime being the 12th and 13th after it.
  const size_t end = line.rfind(')');
  if (end == std::string::npos) return -1;
  std::istringstream fields(line.substr(end + 1));
  std::string field;
  for (int i = 0; i < 11; ++i)
    if (!(fields >> field)) return -1;
  long long user = -1, system = -1;
  if (!(fields >> user >> system)) return -1;
  return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace bench
