#include <cstdint>
#include <string>

#include "directory/entry_values.h"
#include "directory/hoz_init.h"
#include "directory/make_dn.h"
#include "hozbase/hoz_error.h"
#include "hozbase/trace_note.h"
#include "pylldc/pyl_dir_interface.h"

RAS1_DEFINE_UNIT("juqapipe");

namespace juq {
namespace {

constexpr int kNotServer = 100;
constexpr int kNotAvailable = 101;
constexpr int kMasterDown = 102;
constexpr int kBadUser = 103;
constexpr int kReadFailure = 104;
constexpr int kModifyFailure = 105;

// The reason goes to the caller; the record's return code is 10000 plus
// it, except for availability without a directory (101 is 10076 there).
void fail(int* reason, int code, const char* function, const std::string& detail,
          int returnCode = 0) {
  *reason = code;
  hoz::hozError(nullptr, returnCode ? returnCode : 10000 + code, 100, 0, 0, 2, __LINE__, function,
                "", "hozapdir", detail.c_str());
}

// Read by the command's answer on the same thread, so that 101 says which
// of its two causes it met.
thread_local bool unavailableHadDirectory = false;

// Sets the attribute to the single value, adding it when it was absent.
bool put(pylFreeForm& entry, const char* name, const std::string& value, bool add) {
  const char* values[] = {value.c_str(), nullptr};
  return add ? entry.addAttr(name, values) : entry.setAttrValue(name, values);
}

}  // namespace

bool HozInit::LastUnavailableHadDirectory() { return unavailableHadDirectory; }

// Steps 1 to 5 of both updates: on success DirectoryLock is held and the
// master interface and its entry are handed out.
int HozInit::openMaster(const char* function, int kind, int* reason, pylDirInterface** master,
                        pylFreeForm** entry, const char* name) {
  const bool cost = std::string(function) == "HozInit::UpdateCost";
  if (kind != 1) {
    fail(reason, kNotServer, function, "HOZRC_CMD_NOT_SERVER");
    return 0;
  }
  const bool open = IsLdapConnect() == 1;
  if (!open || !masterFound) {
    unavailableHadDirectory = open;
    if (cost)
      fail(reason, kNotAvailable, function, "HOZRC_CMD_LDAP_NOTAVAIL");
    else
      fail(reason, kNotAvailable, function, "HOZRC_FAILED_LDAPCONNECT",
           hoz::HOZRC_FAILED_LDAPCONNECT);
    return 0;
  }
  DirectoryLock.Lock();
  if (cost) HOZ_NOTE("Connecting to ldap %s", masterUrl.c_str());
  const pylDirTls tls{masterTls.startTls,
                      masterTls.caFile.empty() ? nullptr : masterTls.caFile.c_str()};
  *master = pylDirInterface::makeInterface(&Ctl, nullptr, masterUrl.c_str(), tls);
  if (!*master) {
    // The password stays here: a server that does not give trusted TLS
    // gets no plain bind in its place.
    if (masterTls.startTls)
      hoz::hozInsertLog(1,
                        ("Master " + masterUrl + " not reached over StartTLS (CA file " +
                         (masterTls.caFile.empty() ? "of the system" : masterTls.caFile) +
                         "); no plain bind is tried")
                            .c_str(),
                        "hozapdir");
    fail(reason, kMasterDown, function, "HOZRC_CMD_MASTER_NOTAVAIL " + masterUrl);
    DirectoryLock.Unlock();
    return 0;
  }
  if (cost) HOZ_NOTE("Bind DN = %s", bindDn.c_str());
  // The directory layer binds at its next request: a read of the master's
  // root proves the credentials.
  if (!(*master)->bindAs(&Ctl, bindDn.c_str(), password.c_str()) ||
      (*master)->getEntries(&Ctl, root.c_str(), pylSearchBase, "objectclass=*") < 1) {
    fail(reason, kBadUser, function, "HOZRC_CMD_INVALID_USER_PASSWD " + bindDn);
    pylDirInterface::deleteInterface(*master);
    DirectoryLock.Unlock();
    return 0;
  }
  std::string dn;
  if (!MakeDn(&dn, name, ",dc=BusinessElement,dc=Vela,", root.c_str()) ||
      (*master)->getEntries(&Ctl, dn.c_str(), pylSearchBase, "objectclass=*") == -1 ||
      (*master)->CountEntries(&Ctl) < 1) {
    fail(reason, kReadFailure, function, "HOZRC_CMD_READ_FAILURE");
    pylDirInterface::deleteInterface(*master);
    DirectoryLock.Unlock();
    return 0;
  }
  *entry = &(*master)->getEntry(&Ctl, 0);
  return 1;
}

int HozInit::UpdateCost(const char* name, int kind, int operation, int value, int* reason) {
  pylDirInterface* master = nullptr;
  pylFreeForm* entry = nullptr;
  if (!openMaster("HozInit::UpdateCost", kind, reason, &master, &entry, name)) return 0;
  const char* stored = PresentValue(*entry, "class");
  int32_t cost = stored ? NumberValue(stored) : 100;
  if (stored) HOZ_NOTE("Original Cost = %d", cost);
  switch (operation) {
    // At either end of the range a step stays there: a wrapped cost would
    // turn the dearest element into the cheapest.
    case 1:
      if (cost != INT32_MAX) ++cost;
      break;
    case 2:
      if (cost != 0 && cost != INT32_MIN) --cost;
      break;
    case 3:
      cost = 100;
      break;
    case 4:
      cost = value;
      break;
    default:
      break;
  }
  HOZ_NOTE("New Cost = %d", cost);
  // An empty "class" is there to be set; only a missing one is added.
  const bool add = entry->getAttrCount("class") == 0;
  int written = 0;
  if (!put(*entry, "class", std::to_string(cost), add) || master->modify(&Ctl, *entry) != 1)
    fail(reason, kModifyFailure, "HozInit::UpdateCost", "HOZRC_CMD_MODIFY_FAILURE");
  else
    written = 1;
  pylDirInterface::deleteInterface(master);
  DirectoryLock.Unlock();
  return written;
}

int HozInit::UpdateAvailability(const char* name, int kind, int operation, int* reason) {
  pylDirInterface* master = nullptr;
  pylFreeForm* entry = nullptr;
  const char* function = "HozInit::UpdateAvailability";
  if (!openMaster(function, kind, reason, &master, &entry, name)) return 0;
  HOZ_NOTE("Object read okay");
  int result = 0;
  const char* control = PresentValue(*entry, "appmgrcontrol");
  if (control) HOZ_NOTE("appmgrcontrol = %d", NumberValue(control));
  if (!control || NumberValue(control) == 1) {
    const char* temp = PresentValue(*entry, "tempavail");
    const std::string wanted = operation == 1 ? "1" : "0";
    bool change = true;
    if (!temp) {
      HOZ_NOTE(operation == 1 ? "Adding tempavail = 1" : "Adding tempavail = 0");
    } else {
      const int now = NumberValue(temp);
      HOZ_NOTE("Original tempavail = %d", now);
      if (operation == 1 && now == 1) {
        HOZ_NOTE("Left tempavail = 1");
        change = false;
      } else if (operation == 2 && now != 1) {
        HOZ_NOTE("Left tempavail = 0");
        change = false;
      } else {
        HOZ_NOTE(operation == 1 ? "Now tempavail = 1" : "Now tempavail = 0");
      }
    }
    if (!change) {
      result = 1;
    } else if (!put(*entry, "tempavail", wanted, entry->getAttrCount("tempavail") == 0) ||
               master->modify(&Ctl, *entry) != 1) {
      fail(reason, kModifyFailure, function, "HOZRC_CMD_MODIFY_FAILURE");
    } else {
      result = 1;
    }
  }
  pylDirInterface::deleteInterface(master);
  DirectoryLock.Unlock();
  return result;
}

}  // namespace juq
