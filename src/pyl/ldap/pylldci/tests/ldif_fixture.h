// Reads the entries of an LDIF fixture file: "name: value" lines, folded
// lines continued by a leading blank, entries separated by blank lines and
// "#" comments. Enough for the fixtures of these tests.
#pragma once

#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace pylldci_test {

struct LdifEntry {
  std::string dn;
  std::string objectClass;
  std::vector<std::pair<std::string, std::string>> attributes;  // without dn and objectClass
};

inline std::vector<LdifEntry> readLdifFixture(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] == ' ' && !lines.empty())
      lines.back() += line.substr(1);
    else
      lines.push_back(line);
  }
  std::vector<LdifEntry> entries;
  bool open = false;
  for (const std::string& line : lines) {
    if (line.empty()) {
      open = false;
      continue;
    }
    if (line[0] == '#') continue;
    size_t colon = line.find(':');
    if (colon == std::string::npos || line.compare(colon, 2, "::") == 0)
      throw std::runtime_error("unsupported line: " + line);
    std::string name = line.substr(0, colon);
    std::string value = line.substr(line.find_first_not_of(' ', colon + 1) == std::string::npos
                                        ? line.size()
                                        : line.find_first_not_of(' ', colon + 1));
    if (!open) {
      entries.emplace_back();
      open = true;
    }
    if (name == "dn")
      entries.back().dn = value;
    else if (name == "objectClass")
      entries.back().objectClass = value;
    else
      entries.back().attributes.emplace_back(name, value);
  }
  return entries;
}

}  // namespace pylldci_test
