// The abstract directory adapter of the storage layer: connection, entry
// operations and searches. VobLDAPDirInterfaceAdapter is the one
// implementation; callers hold this interface.
#pragma once

#include <string>
#include <vector>

#include "vobcore_export.h"

class VobFreeFormAdapter;
class VobSearchSet;

using VobSearchSetList = std::vector<VobSearchSet>;
// UTF-16 texts an operation appends to (never clears).
using VobUniTextList = std::vector<std::u16string>;

class VOBCORE_EXPORT VobDirInterfaceAdapter {
 public:
  VobDirInterfaceAdapter() = default;
  VobDirInterfaceAdapter(const VobDirInterfaceAdapter&) = delete;
  VobDirInterfaceAdapter& operator=(const VobDirInterfaceAdapter&) = delete;

  // Connects and binds with the login (plain user names bind as "cn=").
  virtual void connect(const std::string& host, int port, const std::string& login,
                       const std::string& passwd) = 0;
  // Connects anonymously.
  virtual void connect(const std::string& host, int port) = 0;
  // Reconnects when the connection is known to be lost.
  virtual void checkConnect() = 0;
  virtual void disconnect() = 0;
  // Whether the free form's entry exists.
  virtual bool exists(const VobFreeFormAdapter& form) = 0;
  // Reads the free form's entry into it; false when it is absent.
  virtual bool get(VobFreeFormAdapter& form) = 0;
  // Common names one level below the form's DN with its object class.
  virtual void list(const VobFreeFormAdapter& form, VobUniTextList& names) = 0;
  virtual void search(VobSearchSetList& results, const VobSearchSet& request,
                      const std::string& filter, int level) = 0;
  virtual void search(const std::string& baseDn, const std::string& filter, bool subtree,
                      VobUniTextList& dns) = 0;
  virtual void search(const VobFreeFormAdapter& form, const std::string& filter,
                      VobUniTextList& names) = 0;
  virtual void add(const VobFreeFormAdapter& form) = 0;
  virtual void remove(const VobFreeFormAdapter& form) = 0;
  virtual void modify(const VobFreeFormAdapter& form) = 0;
  virtual void move(const VobFreeFormAdapter& from, const VobFreeFormAdapter& to) = 0;
  virtual ~VobDirInterfaceAdapter() = default;
  // The directory's modification count.
  virtual int getModsCount() = 0;
  // The host of the current connection; owned by the adapter.
  virtual const char* getHost() = 0;
  virtual bool isHostChanged() = 0;
  virtual void searchEx(const std::string& baseDn, const std::string& filter, int level,
                        VobUniTextList& dns) = 0;
  // Stores the idle time-out and applies it at once and after reconnects.
  virtual void setIdleTmo(int timeout) = 0;
};
