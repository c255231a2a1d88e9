#include "store_test_support.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace pylldci_test {

TempFolder::TempFolder() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/pylldci.XXXXXX";
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
  folder_ = pattern;
}

TempFolder::~TempFolder() {
  for (const std::string& name : files()) unlink(path(name).c_str());
  rmdir(folder_.c_str());
}

std::vector<std::string> TempFolder::files() const {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder_.c_str())) {
    while (dirent* e = readdir(dir)) {
      std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
  }
  return names;
}

void writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::unique_ptr<FlatFileDB> loadStore(TempFolder& folder, const std::string& text, PYLXCTL* ctl,
                                      const std::string& name) {
  writeFile(folder.path(name), text);
  auto store = std::make_unique<FlatFileDB>();
  if (!store->Load(ctl, folder.path(name).c_str(), nullptr)) return nullptr;
  return store;
}

std::vector<std::string> dnsOf(const std::vector<FFObject*>& objects) {
  std::vector<std::string> dns;
  for (const FFObject* o : objects) dns.push_back(o->getDn() ? o->getDn() : "(none)");
  return dns;
}

std::vector<std::string> storeDns(const FlatFileDB& store) {
  std::vector<FFObject*> objects;
  for (FFObject* o = store.head(); o; o = o->next()) objects.push_back(o);
  return dnsOf(objects);
}

std::vector<std::string> texts(char** array) {
  std::vector<std::string> out;
  for (char** t = array; t && *t; ++t) out.push_back(*t);
  return out;
}

std::vector<std::pair<std::string, std::string>> valuesOf(const FFObject& object) {
  std::vector<std::pair<std::string, std::string>> values;
  FFValueScan scan;
  object.StartValueScan(scan, nullptr);
  const char* name = nullptr;
  while (const char* value = object.NextValue(scan, name)) values.emplace_back(name, value);
  object.EndValueScan(scan);
  return values;
}

}  // namespace pylldci_test
