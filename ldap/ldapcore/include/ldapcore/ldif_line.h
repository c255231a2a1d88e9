// One attribute line of an LDIF record, read over OpenLDAP's LDIF routines.
#pragma once

#include <string>
#include <string_view>

namespace ldapcore {

enum class LdifLineStatus {
  kValue,      // name and value read
  kUrlValue,   // "name:< url": refused, it would read a file or URL the data names
  kBadBase64,  // "name:: text" where the text is not Base64
  kMalformed   // no "name:" form at all
};

struct LdifAttributeLine {
  std::string name;
  std::string value;  // the bytes, Base64 decoded
};

// Reads one logical line (continuations already joined). The line is edited
// in place by the LDIF routines. An empty Base64 value ("name:: ") is the
// empty value. The Base64 text is checked before the routines see it: their
// diagnostics would print part of it, and it may be a password.
LdifLineStatus parseLdifLine(char* line, LdifAttributeLine& out);

// The bytes of an LDIF Base64 text (what follows "::", blanks around it
// allowed); false when it is not Base64. The empty text is the empty value.
bool decodeLdifBase64(std::string_view encoded, std::string& bytes);

// The attribute name of a line, for reports: never its value.
std::string ldifLineName(std::string_view line);

}  // namespace ldapcore
