// pylFileConnection: the directory back end over an LDIF file. All file
// connections of a process share the one flat-file store, loaded by the
// first connection and reloaded when a connection of the same messaging
// connection handle connects again. Every change is written to the file at
// once. Every use of the store holds lock 3 of the lock table.
//
// The location is the file's path, optionally followed by "/" and the DN of
// the directory's context entry, whose commonroot names the common root.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "pylldci/connection/pyl_dir_connection.h"
#include "pylldci_export.h"

class FFObject;

class PYLLDCI_EXPORT pylFileConnection : public pylDirConnection {
 public:
  pylFileConnection(PYLXCTL* ctl, const char* location);
  ~pylFileConnection() override;

  int exists(PYLXCTL* ctl, const char* name, pylEntryType type, const char* gateway) override;
  int exists(PYLXCTL* ctl, const pylFreeFormImpl& entry) override;
  int add(PYLXCTL* ctl, const char* name, pylEntryType type, pylEntry* attributes,
          const char* gateway) override;
  int add(PYLXCTL* ctl, const pylFreeFormImpl& entry) override;
  int remove(PYLXCTL* ctl, const char* dn) override;
  int remove(PYLXCTL* ctl, const char* name, pylEntryType type, const char* gateway) override;
  int remove(PYLXCTL* ctl, const pylFreeFormImpl& entry) override;
  // Replaces the entry; when the new one cannot be added the old one is
  // put back.
  int modify(PYLXCTL* ctl, const char* name, pylEntryType type, pylEntry* attributes,
             const char* gateway) override;
  int modify(PYLXCTL* ctl, const pylFreeFormImpl& entry) override;
  int move(PYLXCTL* ctl, const char* name, const char* newName, pylEntryType type,
           const char* gateway) override;
  // -1 when the new DN is taken or the old entry cannot be moved.
  int move(PYLXCTL* ctl, const char* dn, const char* newDn) override;
  int getEntries(PYLXCTL* ctl, const char* base, pylSearchType type, const char* filter) override;
  int list(PYLXCTL* ctl, pylEntryType type, char*** names, const char* gateway) override;
  int list(PYLXCTL* ctl, const char* objectClass, const char* base, char**& cns) override;
  int getDNList(PYLXCTL* ctl, const char* filter, const char* base, char**& dns) override;
  // Always 1: a file directory never reports changes.
  int getModCount(PYLXCTL* ctl) override;
  bool connect(PYLXCTL* ctl) override;
  bool bindAs(PYLXCTL* ctl, const char* user, const char* password) override;
  int get(PYLXCTL* ctl, const char* name, pylEntryType type, pylEntry* attributes,
          const char* gateway) override;
  int getSubtree(PYLXCTL* ctl, pylEntryType type, pylEntry** out, const char* gateway) override;
  bool makeConnection(PYLXCTL* ctl) override;
  const char* getBaseDn(PYLXCTL* ctl) override;
  const char* getVelaBaseDn(PYLXCTL* ctl) override;
  const char* getVrkBaseDn(PYLXCTL* ctl, const char* gateway) override;
  using pylDirConnection::getEntry;

  // Whether the store holds an object with the DN.
  bool checkBase(PYLXCTL* ctl, const char* dn);
  const char* path() const { return textOf(m_szDsName); }
  const char* contextDn() const { return textOf(m_szContextDn); }

 private:
  // Whether an object with the DN is in the store.
  bool holds(const char* dn);
  // "" when an object with dn does not exist.
  std::string existing(std::string dn);
  // A new object of dn and the converter's pairs, or null (reported).
  FFObject* buildObject(PYLXCTL* ctl, const std::string& dn, pylEntry* attributes,
                        const char* name);
  int storeObject(PYLXCTL* ctl, FFObject* object, const char* reportText);
  int modifyWithRestore(PYLXCTL* ctl, const std::string& dn, const char* reportText,
                        const std::function<int()>& addNew);

  std::vector<std::string> listNames_;
  std::vector<char*> listPointers_;
};
