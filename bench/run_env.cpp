#include "run_env.h"

#include <cstdlib>
#include <fstream>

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

}  // namespace bench
