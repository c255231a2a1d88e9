// A converter for the directory tests: it records what an entry exports and
// serves prepared pairs to an import; and pairs in one order for comparing.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "pylldci/entry_model/pyl_attrib_list.h"
#include "pylldci/entry_model/pyl_entry_converter.h"

namespace directory_test {

using Pairs = std::vector<std::pair<std::string, std::string>>;

class PairConverter : public pylEntryConverter {
 public:
  explicit PairConverter(Pairs entry = {}) : entry_(std::move(entry)) {}
  bool set(const char* name, const char* value) override {
    written.emplace_back(name, value ? value : "");
    return true;
  }
  bool discover(PYLXCTL*, pylAttribList* list) override {
    for (const auto& [name, value] : entry_) list->store(name.c_str(), value.c_str());
    return true;
  }
  Pairs written;

 private:
  Pairs entry_;
};

// Names in lower case, pairs sorted.
inline Pairs normalised(Pairs pairs) {
  for (auto& [name, value] : pairs)
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return std::tolower(c); });
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}

}  // namespace directory_test
