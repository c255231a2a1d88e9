#include "stored_definitions.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace rdfpeer {
namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string base64(const std::string& text) {
  static const std::string digits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  unsigned bits = 0;
  int count = 0;
  for (char c : text) {
    const size_t value = digits.find(c);
    if (value == std::string::npos) continue;  // padding and blanks
    bits = (bits << 6) | static_cast<unsigned>(value);
    if ((count += 6) >= 8) out += static_cast<char>((bits >> (count -= 8)) & 0xFF);
  }
  return out;
}

// LDIF lines with their folded continuations joined.
std::vector<std::string> unfold(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == ' ' && !lines.empty())
      lines.back() += line.substr(1);
    else
      lines.push_back(line);
  }
  return lines;
}

}  // namespace

std::vector<StoredDefinition> definitionsInFolder(const std::string& folder) {
  std::vector<StoredDefinition> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    found.push_back({entry.path().filename().string(), readFile(entry.path().string())});
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });
  return found;
}

std::vector<StoredDefinition> definitionsInLdif(const std::string& path) {
  std::vector<StoredDefinition> found;
  std::string dn;
  for (const std::string& line : unfold(readFile(path))) {
    if (line.rfind("dn:", 0) == 0) {  // named by the first RDN
      const size_t start = line.find_first_not_of(' ', 3);
      dn = start == std::string::npos ? "" : line.substr(start, line.find(',') - start);
    }
    if (line.rfind("definition::", 0) == 0)
      found.push_back({dn, base64(line.substr(12))});
    else if (line.rfind("definition:", 0) == 0)
      found.push_back({dn, line.substr(std::min(line.size(), line.find_first_not_of(' ', 11)))});
  }
  return found;
}

std::vector<StoredDefinition> definitionsInExport(const std::string& path,
                                                  const std::vector<std::string>& types) {
  const std::string text = readFile(path);
  std::vector<StoredDefinition> found;
  for (const std::string& type : types) {
    const std::string open = "<" + type + " ", close = "</" + type + ">";
    for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
      const size_t tagEnd = text.find('>', at);
      const size_t closeAt = text.find(close, at);
      if (tagEnd == std::string::npos || (text[tagEnd - 1] != '/' && closeAt == std::string::npos))
        throw std::runtime_error(type + " not closed in " + path);
      const size_t end = text[tagEnd - 1] == '/' ? tagEnd + 1 : closeAt + close.size();
      const std::string definition = text.substr(at, end - at);
      const size_t name = definition.find("name=\"") + 6;
      found.push_back(
          {type + " " + definition.substr(name, definition.find('"', name) - name), definition});
    }
  }
  return found;
}

}  // namespace rdfpeer
