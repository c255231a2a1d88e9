// The table of LDIF record cases both stores read alike: folded lines,
// Base64 values, comments, CR LF line ends, a line with no colon and a
// line past the readers' bound.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace ldif_record_cases {

// A value the store must hold once the file is loaded.
struct Expect {
  std::string dn;
  std::string attribute;
  std::string value;  // its first value
};

struct Case {
  std::string what;
  std::string ldif;  // the whole file
  bool loads = true;
  std::vector<Expect> expects;
};

std::ostream& operator<<(std::ostream& out, const Case& c);

std::vector<Case> cases();

}  // namespace ldif_record_cases
