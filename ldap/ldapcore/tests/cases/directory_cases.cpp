#include "directory_cases.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace directory_cases {

namespace {

std::string readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
    fields.push_back(line.substr(start, tab - start));
  fields.push_back(line.substr(start));
  return fields;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Case& c) {
  return out << "directory_cases.txt:" << c.line << " " << (c.kind == Case::kDn ? "dn" : "filter")
             << " \"" << c.text << '"';
}

std::vector<Case> readCases() {
  std::istringstream table(readWhole(DIRECTORY_CASES_DIR "/directory_cases.txt"));
  std::vector<Case> cases;
  std::string line;
  for (int number = 1; std::getline(table, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> fields = splitTabs(line);
    if (fields.size() != 3 || (fields[0] != "filter" && fields[0] != "dn"))
      throw std::runtime_error("directory_cases.txt:" + std::to_string(number) + ": bad case");
    Case c;
    c.kind = fields[0] == "dn" ? Case::kDn : Case::kFilter;
    c.text = fields[1];
    c.line = number;
    std::istringstream labels(fields[2]);
    for (std::string label; labels >> label;)
      if (label != "-") c.labels.insert(label);
    cases.push_back(std::move(c));
  }
  return cases;
}

std::string entriesLdif(std::string_view base) {
  std::string text = readWhole(DIRECTORY_CASES_DIR "/directory_cases.ldif");
  const std::string_view token = "{base}";
  for (std::size_t at; (at = text.find(token)) != std::string::npos;)
    text.replace(at, token.size(), base);
  return text;
}

}  // namespace directory_cases
