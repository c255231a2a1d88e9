// The fixture a test directory exit answers from: a text file of lines
// "kind|name|field|field...", '#' starting a comment. Names are matched
// without regard to case.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace fixture {

using Fields = std::vector<std::string>;

class FixtureStore {
 public:
  // Replaces the contents by the file's; false when it cannot be read.
  bool load(const char* path);

  // The fields after the name of the entry, or null.
  const Fields* find(const std::string& kind, const std::string& name) const;

  // The names of a kind's entries, in file order.
  std::vector<std::string> names(const std::string& kind) const;

  // Adds or replaces an entry.
  void put(const std::string& kind, const std::string& name, Fields fields);
  bool erase(const std::string& kind, const std::string& name);

 private:
  struct Entry {
    std::string kind;
    std::string name;
    Fields fields;
  };
  std::vector<Entry> entries_;
};

// Splits text at every separator.
Fields split(const std::string& text, char separator);

}  // namespace fixture
