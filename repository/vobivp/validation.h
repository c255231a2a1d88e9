// The checks of the check tool: every definition of a namespace (and of
// the namespaces below it) loaded from the repository and, in the full
// check, handed to the validation entries of the record-format and
// conversion libraries, which are loaded by name. One line per definition,
// totals at the end.
#pragma once

#include <cstdint>
#include <list>
#include <ostream>
#include <string>

#include "vobtool/validators.h"

class VobDomainScope;
class VobNamespace;

class VobChecker {
 public:
  VobChecker();
  ~VobChecker();

  // Loads "zemmdr" and "zemconv" and finds their entries; a missing
  // library or entry raises VOBRC_SHLIB_ERROR.
  void loadValidators();
  // With sub-namespaces off only the given namespace's own definitions are
  // checked; every deeper level always is.
  void validateNamespace(VobNamespace& nameSpace, bool withSubNamespaces, int depth = 0);
  void printTotal(std::ostream& os, bool failed) const;
  int32_t invalidCount() const { return m_invalid; }

 private:
  void validateScope(VobDomainScope& scope);
  void validateDefinition(VobDomainScope& scope, const std::u16string& name);

  VobValidators m_validators;
  int32_t m_valid = 0;
  int32_t m_invalid = 0;
};
