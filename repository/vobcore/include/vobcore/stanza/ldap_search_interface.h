// The search interface of the storage layer: one request-form search and
// the repository's root DN. The stanza directory and the managers offer it;
// the namespace search broker searches through it.
#pragma once

#include <string>

#include "vobcore/stanza/dir_interface_adapter.h"
#include "vobcore/stanza/search_set.h"
#include "vobcore_export.h"

class VOBCORE_EXPORT VobLdapSearchInterface {
 public:
  // Appends to `results` the entries below the request's DN that match the
  // filter, with the request's attributes; level 0 base, 1 one level, 2
  // subtree.
  virtual void search(VobSearchSetList& results, const VobSearchSet& request,
                      const std::string& filter, int level) = 0;
  virtual const std::u16string& getRootDn() = 0;

 protected:
  VobLdapSearchInterface() = default;
  VobLdapSearchInterface(const VobLdapSearchInterface&) = default;
  VobLdapSearchInterface& operator=(const VobLdapSearchInterface&) = default;
  virtual ~VobLdapSearchInterface() = default;
};
