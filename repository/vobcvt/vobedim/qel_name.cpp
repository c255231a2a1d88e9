/*
 * Compares name records, recognises the editor's built-in structures and turns records into
 * repository names. isSysName() looks for an equivalent under operator< in a fixed table, and
 * refIdText() uses that answer to choose between the internal namespace and a relative name. Names
 * meant for the repository pass through vobQelEscapeName().
 */
#include "qel_name.h"

#include <algorithm>
#include <vector>

#include "oslayer/ascii_text.h"
#include "vobutil/error.h"
#include "vobutil/return_codes.h"

namespace {

int compareNoCase(const std::string& a, const std::string& b) {
  return osl::asciiCaseCompare(a.c_str(), b.c_str());
}

// Built on the first call and shared by later ones.
const std::vector<VobQelName>& sysNames() {
  static const std::vector<VobQelName> names = [] {
    std::vector<VobQelName> list = {VobQelName("MQDEAD"),
                                    VobQelName("MQXMIT", "WithMQMDE"),
                                    VobQelName("MQXMIT", "WithHREF"),
                                    VobQelName("MQXMIT*"),
                                    VobQelName("MQMH1"),
                                    VobQelName("MQMH1_2"),
                                    VobQelName("MQMT"),
                                    VobQelName("MQEVENT"),
                                    VobQelName("MQADMIN"),
                                    VobQelName("MQHMDE"),
                                    VobQelName("MQIMS"),
                                    VobQelName("MQHREF"),
                                    VobQelName("MQMD"),
                                    VobQelName("XMIT_MDE"),
                                    VobQelName("XMIT_REF"),
                                    VobQelName("4"),
                                    VobQelName("3"),
                                    VobQelName("5"),
                                    VobQelName("6")};
    std::sort(list.begin(), list.end());
    return list;
  }();
  return names;
}

}  // namespace

// A plain record is equivalent to a message-based one of the same name, since the message name
// counts when both have one. Equivalence is therefore not transitive: plain MQXMIT matches both of
// its variants in the table, which differ from each other.
bool VobQelName::operator<(const VobQelName& other) const {
  const int byName = compareNoCase(name, other.name);
  if (byName != 0) return byName < 0;
  return m_isMsgBased && other.m_isMsgBased && compareNoCase(msgName, other.msgName) < 0;
}

// Stricter than the ordering: "Order" and "ORDER" are equivalent there but not equal here.
bool VobQelName::operator==(const VobQelName& other) const {
  return name == other.name && m_isMsgBased == other.m_isMsgBased &&
         (!m_isMsgBased || msgName == other.msgName);
}

// A message based on MQMD matches the plain MQMD row whatever its message name. MQXMIT with
// message "withhref" matches a row, while MQXMIT with "Other" matches none.
bool VobQelName::isSysName() const {
  // Equivalence under the ordering; the table is sorted by it, but the
  // partial message-name rule makes a linear scan the safe lookup.
  for (const VobQelName& sys : sysNames())
    if (!(*this < sys) && !(sys < *this)) return true;
  return false;
}

// Order with message "V.1" gives "V$dt$1"; a plain "A.B" gives "A$dt$B".
std::string VobQelName::formatName() const {
  return vobQelEscapeName(m_isMsgBased ? msgName : name);
}

// The case is kept as written: "mqmd" becomes ":OrvaneInternal.QuelEditor:mqmd".
std::string VobQelName::refIdText() const {
  return isSysName() ? ":OrvaneInternal.QuelEditor:" + formatName() : formatName();
}

const std::string& VobQelName::messageName() const {
  if (!m_isMsgBased)
    vobCheck(__FILE__, __LINE__, "Internal error: m_isMsgBased", VOB_RC(VOBRC_INTERNAL_ERROR));
  return msgName;
}

std::string vobQelEscapeName(const std::string& name) {
  std::string escaped;
  // A lower bound only, as an escaped character grows from one byte to four.
  escaped.reserve(name.size());
  for (const char c : name) {
    switch (c) {
      case '%':
        escaped += "$pc$";
        break;
      case '*':
        escaped += "$as$";
        break;
      case '.':
        escaped += "$dt$";
        break;
      case '/':
        escaped += "$fs$";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}
