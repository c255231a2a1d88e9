#include "fixture_store.h"

#include <strings.h>

#include <fstream>

namespace fixture {

Fields split(const std::string& text, char separator) {
  Fields parts;
  size_t start = 0;
  for (;;) {
    size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

bool FixtureStore::load(const char* path) {
  if (!path) return false;
  std::ifstream file(path);
  if (!file) return false;
  entries_.clear();
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    Fields parts = split(line, '|');
    if (parts.size() < 2) continue;
    put(parts[0], parts[1], Fields(parts.begin() + 2, parts.end()));
  }
  return true;
}

const Fields* FixtureStore::find(const std::string& kind, const std::string& name) const {
  for (const Entry& entry : entries_)
    if (entry.kind == kind && strcasecmp(entry.name.c_str(), name.c_str()) == 0)
      return &entry.fields;
  return nullptr;
}

std::vector<std::string> FixtureStore::names(const std::string& kind) const {
  std::vector<std::string> found;
  for (const Entry& entry : entries_)
    if (entry.kind == kind) found.push_back(entry.name);
  return found;
}

void FixtureStore::put(const std::string& kind, const std::string& name, Fields fields) {
  for (Entry& entry : entries_) {
    if (entry.kind == kind && strcasecmp(entry.name.c_str(), name.c_str()) == 0) {
      entry.fields = std::move(fields);
      return;
    }
  }
  entries_.push_back({kind, name, std::move(fields)});
}

bool FixtureStore::erase(const std::string& kind, const std::string& name) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->kind == kind && strcasecmp(it->name.c_str(), name.c_str()) == 0) {
      entries_.erase(it);
      return true;
    }
  }
  return false;
}

}  // namespace fixture
