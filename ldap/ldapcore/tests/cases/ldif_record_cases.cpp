#include "ldif_record_cases.h"

namespace ldif_record_cases {

namespace {

// Both stores hold an entry only below its parent.
constexpr const char* kBase = "dn: o=x\nobjectclass: organization\no: x\n\n";

std::string crlf(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << "case: " << c.what; }

std::vector<Case> cases() {
  const std::string base = kBase;
  const std::string person = "objectclass: person\nsn: s\n";
  return {
      {"folded lines",
       base + "dn: cn=fo\n ld,o=x\n" + person + "cn: fold\ndescription: a long\n  value\n",
       true,
       {{"cn=fold,o=x", "description", "a long value"}}},
      {"Base64 values",
       base + "dn:: Y249YjY0LG89eA==\n" + person +
           "cn: b64\ndescription:: IGxlYWRpbmcgYmxhbms=\nseeAlso:: aGVs\n bG8=\n",
       true,
       {{"cn=b64,o=x", "description", " leading blank"}, {"cn=b64,o=x", "seeAlso", "hello"}}},
      {"comments",
       "# a file comment\n\n" + base + "# before the entry\ndn: cn=c,o=x\n" + person +
           "# inside\ncn: c\ndescription: kept\n# last\n",
       true,
       {{"cn=c,o=x", "description", "kept"}}},
      {"CR LF line ends",
       crlf(base + "dn: cn=crlf,o=x\n" + person + "cn: crlf\ndescription: line\n  end\n\n" +
            "dn: cn=next,o=x\n" + person + "cn: next\n"),
       true,
       {{"cn=crlf,o=x", "description", "line end"}, {"cn=next,o=x", "cn", "next"}}},
      {"a line with no colon",
       base + "dn: cn=n,o=x\n" + person + "cn: n\nno colon here\ndescription: after\n",
       true,
       {{"cn=n,o=x", "description", "after"}}},
      {"a line past the bound",
       base + "dn: cn=long,o=x\n" + person +
           "cn: long\ndescription: " + std::string(16 * 1024 * 1024 + 1, 'x') + "\n",
       false,
       {}},
  };
}

}  // namespace ldif_record_cases
