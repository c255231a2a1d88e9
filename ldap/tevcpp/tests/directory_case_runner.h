// Runs one case of the shared directory table through a DConnection: the
// same code answers over the file store and over slapd.
#pragma once

#include <set>
#include <string>

#include "directory_cases.h"
#include "tevcpp/dconnection.h"

namespace tevcpp_test {

// The sn of every entry the case finds below base. A read or search that
// finds nothing (LDAP result 32) finds the empty set; any other failure is
// given back in failure.
inline std::set<std::string> answerCase(DConnection& connection, const directory_cases::Case& c,
                                        const std::string& base, std::string& failure) {
  std::set<std::string> found;
  auto addLabel = [&](DEntry* entry) {
    Attribute* sn = entry->getAttribute("sn");
    DList* texts = sn ? sn->getStringValues() : nullptr;
    if (texts != nullptr && texts->getFirst() != nullptr)
      found.insert(static_cast<const char*>(texts->getFirst()));
    connection.deleteObject(texts);
  };
  DException* error = nullptr;
  if (c.kind == directory_cases::Case::kDn) {
    DEntry* entry = connection.read((c.text + "," + base).c_str(), &error);
    if (entry != nullptr) addLabel(entry);
    connection.deleteObject(entry);
  } else {
    SearchResults* results =
        connection.search(base.c_str(), 1, c.text.c_str(), nullptr, false, &error);
    for (DEntry* entry = results ? results->first() : nullptr; entry; entry = results->next())
      addLabel(entry);
    connection.deleteObject(results);
  }
  if (error != nullptr && error->getLdapErrorCode() != 32)
    failure = "code " + std::to_string(error->getResultCode()) + ", LDAP result " +
              std::to_string(error->getLdapErrorCode());
  connection.deleteObject(error);
  return found;
}

}  // namespace tevcpp_test
