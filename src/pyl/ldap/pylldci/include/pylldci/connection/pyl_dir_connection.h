// pylDirConnection: the abstract directory connection behind the directory
// interface. It fixes the operation set, supplies the defaults a back end
// may leave alone, keeps the texts both back ends share (location, server,
// context DN, the cached bases, the namespace) and the last search result,
// and builds an entry's DN from its name and type.
//
// Results: 1 (or a count) for success, 0 for "not found" or a failure the
// directory answered, -1 when the directory could not be reached. Calls on
// one connection must not overlap.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pylldc/pyl_entry_types.h"
#include "pylldci/connection/pyl_search_result.h"
#include "pylldci/entry_model/pyl_free_form.h"
#include "pylldci_export.h"

struct PYLXCTL;
struct st_ldapcext;
class pylEntry;

class PYLLDCI_EXPORT pylDirConnection {
 public:
  pylDirConnection();
  virtual ~pylDirConnection();
  pylDirConnection(const pylDirConnection&) = delete;
  pylDirConnection& operator=(const pylDirConnection&) = delete;

  virtual int exists(PYLXCTL* ctl, const char* name, pylEntryType type, const char* gateway);
  virtual int exists(PYLXCTL* ctl, const pylFreeFormImpl& entry) = 0;
  virtual int add(PYLXCTL* ctl, const char* name, pylEntryType type, pylEntry* attributes,
                  const char* gateway);
  virtual int add(PYLXCTL* ctl, const pylFreeFormImpl& entry) = 0;
  virtual int remove(PYLXCTL* ctl, const char* dn);
  virtual int remove(PYLXCTL* ctl, const char* name, pylEntryType type, const char* gateway);
  virtual int remove(PYLXCTL* ctl, const pylFreeFormImpl& entry) = 0;
  virtual int modify(PYLXCTL* ctl, const char* name, pylEntryType type, pylEntry* attributes,
                     const char* gateway);
  virtual int modify(PYLXCTL* ctl, const pylFreeFormImpl& entry) = 0;
  virtual int move(PYLXCTL* ctl, const char* name, const char* newName, pylEntryType type,
                   const char* gateway);
  virtual int move(PYLXCTL* ctl, const char* dn, const char* newDn) = 0;
  // The number of entries found, which become the search result; -1 when
  // the server is lost (any failure of the file back end), -2 when the
  // server refused the search.
  virtual int getEntries(PYLXCTL* ctl, const char* base, pylSearchType type,
                         const char* filter) = 0;
  // The names of the entries of a type; the array belongs to the back end.
  virtual int list(PYLXCTL* ctl, pylEntryType type, char*** names, const char* gateway);
  // The cns of the entries of a class right below base; the array belongs
  // to the search result.
  virtual int list(PYLXCTL* ctl, const char* objectClass, const char* base, char**& cns) = 0;
  virtual int getDNList(PYLXCTL* ctl, const char* filter, const char* base, char**& dns) = 0;
  virtual pylFreeFormImpl& getEntry(PYLXCTL* ctl, int position);
  virtual int getModCount(PYLXCTL* ctl);
  virtual bool connect(PYLXCTL* ctl);
  virtual st_ldapcext* getLdap();
  virtual bool bindAs(PYLXCTL* ctl, const char* user, const char* password);
  // 1 found and copied into the converter, 0 not found, -1 directory lost.
  virtual int get(PYLXCTL* ctl, const char* name, pylEntryType type, pylEntry* attributes,
                  const char* gateway);
  // The number of entries of a type; *out receives an array of that many
  // converters, which the caller deletes with delete[].
  virtual int getSubtree(PYLXCTL* ctl, pylEntryType type, pylEntry** out, const char* gateway);
  virtual bool persist(bool on);
  virtual int32_t getCSize();
  virtual bool setCSize(int32_t size);
  virtual int32_t getCTime();
  virtual bool setCTime(int32_t seconds);
  virtual int32_t getIdleTimeout();
  virtual bool setIdleTimeout(int32_t seconds);
  virtual bool makeConnection(PYLXCTL* ctl) = 0;
  // The common root, the product base and a gateway base: never null, ""
  // when the entry does not exist.
  virtual const char* getBaseDn(PYLXCTL* ctl) = 0;
  virtual const char* getVelaBaseDn(PYLXCTL* ctl) = 0;
  virtual const char* getVrkBaseDn(PYLXCTL* ctl, const char* gateway) = 0;

  // The DN of an entry (malloc; the caller frees it); "" for an unknown
  // type or a missing base. Names are escaped as DN values.
  char* nameToDn(PYLXCTL* ctl, const char* name, pylEntryType type, const char* gateway);
  // getEntries below the product base.
  int getEntriesFromBase(PYLXCTL* ctl, const char* base, pylSearchType type, const char* filter);
  const char* getContextNamespace(PYLXCTL* ctl);
  int CountEntries(PYLXCTL* ctl);
  // "LDAP://host:port" or "FILE:///path"; null before a back end set it.
  const char* getServer() const { return m_szServer ? m_szServer->c_str() : nullptr; }

 protected:
  static const char* textOf(const std::optional<std::string>& text) {
    return text ? text->c_str() : nullptr;
  }

  LdapSearchResult m_searchResult;
  std::optional<std::string> m_szDsName;
  std::optional<std::string> m_szServer;
  std::optional<std::string> m_szContextDn;
  std::optional<std::string> m_scszBaseDn;
  std::optional<std::string> m_scszVelaBaseDn;
  std::optional<std::string> m_scszVrkBaseDn;
  std::optional<std::string> m_scszVrkSubBaseDn;
  std::optional<std::string> m_szNamespace;
  bool m_connected = false;
};
