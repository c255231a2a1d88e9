// pylEntry: the converter between a typed directory entry and the back end
// that serves one operation. In file mode it holds name and value pairs
// (filled by the LDIF back end, or by set for an add); in LDAP mode it reads
// one entry of a search result through the LDAP extension handle, and set
// collects one add modification per value. Nothing is capped: every pair
// and every modification is kept.
//
// Attribute names are the model's in file mode; in LDAP mode they pass
// through the server-name mapping, so the dictionary's "entry" is
// "dictionaryentry" on the server.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pylldci/entry_model/pyl_entry_converter.h"
#include "pylldci_export.h"

struct st_ldapcext;
struct ldapmsg;
struct ldapmod;

class PYLLDCI_EXPORT pylEntry : public pylEntryConverter {
 public:
  pylEntry();  // LDAP mode
  explicit pylEntry(bool fileMode);
  ~pylEntry() override;
  pylEntry(const pylEntry&) = delete;
  pylEntry& operator=(const pylEntry&) = delete;

  bool isFileMode() const { return fileMode_; }
  // Sets the mode of a converter that holds nothing yet.
  void setServerType(bool fileMode);
  // Releases everything held, then sets the mode.
  void reset(bool fileMode);
  // LDAP mode: the handle and the result entry to read (not owned).
  void setEntPriv(st_ldapcext* ld);
  void setEntry(ldapmsg* entry);
  // LDAP mode: the collected modifications, null-terminated; null when set
  // was never called or in file mode. Owned by the converter.
  ldapmod** getEntry();
  void ldapInitMod();

  bool set(const char* name, const char* value) override;
  bool discover(PYLXCTL* ctl, pylAttribList* list) override;
  // set for every element of the list, in order; the last set's result.
  bool update(PYLXCTL* ctl, pylAttribList* list);
  // A copy (malloc) of the value at position among the values of name, or
  // of the empty text; found tells which. A missing value is reported when
  // reportMissing is set. The caller frees the text.
  char* getString(PYLXCTL* ctl, const char* name, bool& found, int position, bool reportMissing);

  // File mode pairs.
  int pairCount() const { return static_cast<int>(pairs_.size()); }
  const std::pair<std::string, std::string>& pair(int index) const { return pairs_[index]; }
  void clearPairs() { pairs_.clear(); }
  // Number of modifications collected (LDAP mode).
  int modificationCount() const { return static_cast<int>(mods_.size()); }

 private:
  struct Modification;
  void release();
  bool discoverLdap(pylAttribList* list);
  std::string getLdapValue(PYLXCTL* ctl, const char* name, bool& found, int position,
                           bool reportMissing);

  bool fileMode_ = false;
  st_ldapcext* ld_ = nullptr;
  ldapmsg* entry_ = nullptr;
  std::vector<std::unique_ptr<Modification>> mods_;
  std::vector<ldapmod*> modList_;
  std::vector<std::pair<std::string, std::string>> pairs_;
};
