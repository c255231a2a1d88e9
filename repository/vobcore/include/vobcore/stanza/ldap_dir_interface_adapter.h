// The directory adapter over the LDAP object API. All adapters of a process
// share one recursive lock around their directory requests. A lost
// connection (LDAP error 52, 81 or 85) is recovered by the next
// checkConnect; a connect failure switches, once per adapter, to a backup
// LDIF file named after the server URL ("ldap://h:p file:///x.ldif").
#pragma once

#include <cstdint>
#include <string>

#include "tevcpp/dconnection.h"
#include "vobcore/holder.h"
#include "vobcore/stanza/dir_interface_adapter.h"
#include "vobcore/stanza/free_form.h"
#include "vobcore_export.h"

template <typename T>
class VobLdapOwned;

class VOBCORE_EXPORT VobLDAPDirInterfaceAdapter : public VobDirInterfaceAdapter {
 public:
  VobLDAPDirInterfaceAdapter() = default;
  // Disconnects; errors of that disconnect are dropped.
  ~VobLDAPDirInterfaceAdapter() override;

  void connect(const std::string& host, int port, const std::string& login,
               const std::string& passwd) override;
  void connect(const std::string& host, int port) override;
  void checkConnect() override;
  void disconnect() override;
  bool exists(const VobFreeFormAdapter& form) override;
  bool get(VobFreeFormAdapter& form) override;
  void list(const VobFreeFormAdapter& form, VobUniTextList& names) override;
  void search(VobSearchSetList& results, const VobSearchSet& request, const std::string& filter,
              int level) override;
  void search(const std::string& baseDn, const std::string& filter, bool subtree,
              VobUniTextList& dns) override;
  void search(const VobFreeFormAdapter& form, const std::string& filter,
              VobUniTextList& names) override;
  void add(const VobFreeFormAdapter& form) override;
  void remove(const VobFreeFormAdapter& form) override;
  void modify(const VobFreeFormAdapter& form) override;
  void move(const VobFreeFormAdapter& from, const VobFreeFormAdapter& to) override;
  int getModsCount() override;
  const char* getHost() override;
  bool isHostChanged() override;
  void searchEx(const std::string& baseDn, const std::string& filter, int level,
                VobUniTextList& dns) override;
  void setIdleTmo(int timeout) override;

  // Raises the repository error for an error of the LDAP object API
  // (nothing for null or for codes without a mapping). The caller still
  // owns and frees ex. A connect or bind failure's text ends with `about`
  // (what the connection was to).
  void checkLdapError(DException* ex, const std::string& about = std::string());

  // The value with the filter escapes of RFC 4515 (\2a \28 \29 \5c \00),
  // for every value pasted into a search filter.
  static std::string escapeFilterValue(const std::string& value);
  // The DN attribute value with the escapes of RFC 4514 (a backslash before
  // " + , ; < = > \, a leading # or blank, a trailing blank; NUL as \00),
  // for every name from outside pasted into a DN.
  static std::string escapeDnValue(const std::string& value);

 private:
  void doConnect();
  // Switches to the backup LDIF file on a connect failure (604) when the
  // URL names one and it was not used yet. On connect, errors it does not
  // cure are raised. True when it switched.
  bool tryBackup(DException** ex, bool onConnect);
  // The LDIF store is one per process: a file URL the store does not serve
  // (it holds another file already) is disconnected and refused.
  void refuseOtherFile(const std::string& url, const char* what);
  void applyIdleTmo();
  // Reads the entry, repeating the read while tryBackup switches.
  void readWithBackup(const std::string& dn, VobLdapOwned<DEntry>& entry,
                      VobLdapOwned<DException>& ex);
  // Stores one attribute read from the directory into the known or the
  // unknown map; objectclass also sets the form's object class.
  static void storeAttribute(VobFreeFormAdapter& form, const std::string& name,
                             const VobAttrValueList& values);
  // One search result: the entry's DN and the first value of each
  // requested attribute the entry has.
  VobSearchSet resultOf(DEntry& entry, const VobSearchSet& request);

  DConnection m_conn;
  std::string m_host;
  bool m_backupUsed = false;
  bool m_anonymous = true;
  int m_port = 0;
  std::string m_login;
  std::string m_passwd;  // for reconnects only; never traced
  VobTypeHolder<int> m_idleTmo;
  uint32_t m_isConnected = 0;
};
