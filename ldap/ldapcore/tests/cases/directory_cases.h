// The table of DN and filter cases that both LDIF stores and the test
// directory server answer alike (directory_cases.txt, run against the
// entries of directory_cases.ldif).
#pragma once

#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace directory_cases {

// The base entry's DN in the LDIF stores.
inline constexpr const char* kFileBase = "ou=cases";

struct Case {
  enum Kind { kFilter, kDn };
  Kind kind = kFilter;
  std::string text;              // the filter, or the RDN read below the base
  std::set<std::string> labels;  // the sn of each entry found
  int line = 0;                  // in directory_cases.txt
};

std::ostream& operator<<(std::ostream& out, const Case& c);

// Every case of the table; throws std::runtime_error when it cannot be read.
std::vector<Case> readCases();

// The entries with their base DN, as LDIF text.
std::string entriesLdif(std::string_view base);

}  // namespace directory_cases
