// The Prometheus text of a /metrics answer as the Prometheus client
// library's parser reads it (tests/support/prometheus_read.py, run by the
// system's python3 with python3-prometheus-client).
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "vela_test/shell_command.h"

namespace vela_test {

struct PrometheusSample {
  std::string metric;
  std::map<std::string, std::string> labels;
  long long value = 0;
};

// The samples; nullopt with `problem` set when the parser refuses the text,
// a family lacks its help text or a series repeats.
inline std::optional<std::vector<PrometheusSample>> readPrometheus(const std::string& text,
                                                                   std::string& problem) {
  // The compiler cache names sources relative to the build folder.
  std::string here = __FILE__;
  if (!here.starts_with("/")) here = std::string(VELA_BINARY_DIR) + "/" + here;
  const std::string script =
      here.substr(0, here.rfind("/include/vela_test/")) + "/prometheus_read.py";
  char path[] = "/tmp/prometheus_textXXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return problem = "no temporary file", std::nullopt;
  close(fd);
  std::ofstream(path, std::ios::binary) << text;
  const ShellResult read = runShell("/usr/bin/python3 " + script + " < " + path);
  unlink(path);
  if (read.status != 0) return problem = read.output, std::nullopt;
  std::vector<PrometheusSample> samples;
  std::istringstream lines(read.output);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
    if (fields.size() < 2) return problem = "odd line " + line, std::nullopt;
    PrometheusSample sample{fields.front(), {}, std::atoll(fields.back().c_str())};
    for (size_t i = 1; i + 1 < fields.size(); ++i) {
      const size_t equals = fields[i].find('=');
      sample.labels[fields[i].substr(0, equals)] = fields[i].substr(equals + 1);
    }
    samples.push_back(std::move(sample));
  }
  return samples;
}

}  // namespace vela_test
