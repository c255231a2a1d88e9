// Files and stores for the flat-file tests: a private folder, LDIF texts
// written to it and stores loaded from them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "entry_test_support.h"
#include "pylldci/flat_file/flat_file_db.h"

namespace pylldci_test {

// A folder of its own under the temporary folder, removed with its files.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  std::string path(const std::string& name) const { return folder_ + "/" + name; }
  std::vector<std::string> files() const;

 private:
  std::string folder_;
};

void writeFile(const std::string& path, const std::string& text);
std::string readFile(const std::string& path);

// A store loaded from text written to a file of the folder; null when the
// load failed.
std::unique_ptr<FlatFileDB> loadStore(TempFolder& folder, const std::string& text,
                                      PYLXCTL* ctl = nullptr, const std::string& name = "dir.ldif");

// The objects' DNs in store order.
std::vector<std::string> dnsOf(const std::vector<FFObject*>& objects);
std::vector<std::string> storeDns(const FlatFileDB& store);

// The texts of a null-terminated array (none for a null array).
std::vector<std::string> texts(char** array);

// The name and value of every value of the object, in value-scan order.
std::vector<std::pair<std::string, std::string>> valuesOf(const FFObject& object);

}  // namespace pylldci_test
