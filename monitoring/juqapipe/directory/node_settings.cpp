
#include <cstdint>
#include <string>

#include "directory/entry_values.h"
#include "directory/hoz_init.h"
#include "directory/make_dn.h"
#include "hozbase/hoz_error.h"
#include "hozbase/trace_note.h"
#include "oslayer/ascii_text.h"
#include "pylldc/pyl_dir_interface.h"
#include "settings/password_cipher.h"
#include "settings/ranged_setting.h"
#include "settings/setting_rules.h"

RAS1_DEFINE_UNIT("juqapipe");

namespace juq {
namespace {

constexpr size_t kFieldChars = 254;
constexpr size_t kProxyNameChars = 63;

}  // namespace

// A setting the environment moved off its default wins over the entry.
void HozInit::readNumber(pylFreeForm& entry, const SettingRule& rule, int32_t* field,
                         bool onlyWhileDefault) {
  if (onlyWhileDefault && *field != rule.defaultValue * rule.scale) return;
  *field =
      ReadRangedSetting(rule, PresentValue(entry, rule.name), "HozInit::GetThisNode", "hozapdir");
}

int HozInit::GetThisNode(pylFreeForm& entry) {
  if (FirstNodeRead) {
    FirstNodeRead = 0;
    readNumber(entry, kMaxAppl, refs.max, true);
    readNumber(entry, kTransferSize, refs.dq_size, true);
    readNumber(entry, kCheckTime, refs.checkTime, true);
    readNumber(entry, kLumtDays, refs.LumetraDays, true);
    readNumber(entry, kLumtEntries, refs.LumetraEntries, true);
    readNumber(entry, kLumtActive, refs.LumetraActive, true);
    readNumber(entry, kLumtComplete, refs.LumetraComplete, true);
  }
  if (!CopyValue(entry, "httpproxy", &httpProxyName)) httpProxyName.clear();
  if (httpProxyName.size() > kProxyNameChars) {
    HOZ_ERROR_NOTE("httpproxy of more than %d characters ignored",
                   static_cast<int>(kProxyNameChars));
    httpProxyName.clear();
  }
  readNumber(entry, kCTime, refs.ctime, true);
  readNumber(entry, kCSize, refs.csize, true);
  if (*refs.persist == 0) {
    std::string persist;
    if (CopyValue(entry, "persist", &persist))
      *refs.persist = osl::asciiCaseCompare(persist.c_str(), "yes") == 0 ? 1 : 0;
  }
  return 1;
}

int HozInit::GetMasterHost() {
  if (!MakeDn(&DnBuffer, "", "dc=Access") ||
      DirInterface->getEntriesFromBase(&Ctl, DnBuffer.c_str(), pylSearchOneLevel, "cn=*") == -1) {
    hoz::hozError(nullptr, hoz::HOZRC_FAILED_LDAPGET, 100, 0, 0, 2, __LINE__,
                  "HozInit::GetMasterHost", "", "hozapdir", "HOZRC_FAILED_LDAPGET");
    return 1;
  }
  const int count = DirInterface->CountEntries(&Ctl);
  for (int i = 0; i < count; ++i) {
    pylFreeForm& entry = DirInterface->getEntry(&Ctl, i);
    std::string replica;
    if (!CopyValue(entry, "replicatype", &replica) ||
        (osl::asciiCaseCompare(replica.c_str(), "master") != 0 &&
         osl::asciiCaseCompare(replica.c_str(), "standalone") != 0))
      continue;
    // The first qualifying entry is the only one looked at.
    std::string host, velaRoot, user, stored;
    if (!CopyValue(entry, "cn", &host) || !CopyValue(entry, "velaroot", &velaRoot) ||
        !CopyValue(entry, "velauserid", &user) || !CopyValue(entry, "velapassword", &stored))
      return 1;
    const size_t colon = host.find(':');
    int32_t port = 389;
    // A wrapped or out-of-range port would send the writes to another server.
    if (colon != std::string::npos &&
        (!CheckedAtoi(host.c_str() + colon + 1, &port) || port < 1 || port > 65535)) {
      hoz::hozInsertLog(1, "Master Access entry refused: its port is not 1 to 65535", "hozapdir");
      return 1;
    }
    const std::string url = "ldap://" + host.substr(0, colon) + ":" + std::to_string(port);
    const std::string dn = "cn=" + user;
    if (velaRoot.size() > kFieldChars || dn.size() > kFieldChars || url.size() > kFieldChars) {
      hoz::hozInsertLog(1, "Master Access entry refused: a value is too long", "hozapdir");
      return 1;
    }
    std::string why;
    std::optional<std::string> key = ReadKeyFile(&why);
    std::optional<std::string> plain = key ? hozUnscramble(stored, *key) : std::nullopt;
    if (!plain) {
      if (key) why = "the stored password does not decipher with the key";
      hoz::hozInsertLog(1, ("Master password not usable: " + why).c_str(), "hozapdir");
      return 1;
    }
    password = std::move(*plain);
    masterTls = ReadMasterTls();
    bindDn = dn;
    root = velaRoot;
    masterUrl = url;
    masterFound = 1;
    HOZ_NOTE("Master = %s", masterUrl.c_str());
    HOZ_NOTE("Root = %s", root.c_str());
    HOZ_NOTE("Master StartTLS = %d", masterTls.startTls ? 1 : 0);
    return 1;
  }
  return 1;
}

int HozInit::GetHttpConfig() {
  std::vector<HttpProxyEntry> list;
  if (!httpProxyName.empty()) {
    if (!MakeDn(&DnBuffer, httpProxyName.c_str(), ",dc=HttpProxy") ||
        DirInterface->getEntriesFromBase(&Ctl, DnBuffer.c_str(), pylSearchBase, "objectclass=*") <
            1) {
      HOZ_NOTE("No HttpProxy record matching %s was found", httpProxyName.c_str());
    } else {
      pylFreeForm& entry = DirInterface->getEntry(&Ctl, 0);
      const int count = entry.getAttrCount("proxy");
      const char** values = entry.getAttrValue("proxy");
      if (count <= 0 || !values) {
        HOZ_NOTE("No proxy attributes found");
      } else {
        ProxyList proxies(static_cast<size_t>(count));
        for (int i = 0; i < count && values[i]; ++i) ParseProxyValue(values[i], &proxies);
        list = std::move(proxies.records);
      }
    }
  }
  if (proxySink) proxySink(std::move(list));
  return 1;
}

}  // namespace juq
