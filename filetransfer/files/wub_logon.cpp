#include "wub_logon.h"

#include <grp.h>
#include <pwd.h>
#include <security/pam_appl.h>
#include <sys/fsuid.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "saq/bss1.h"
#include "wub_drep.h"
#include "wub_trace.h"

RAS1_DEFINE_UNIT("wub");

namespace {

constexpr uint8_t kMarker = 0x7E;

// Answers PAM's password prompts; nothing else is answered.
int converse(int count, const struct pam_message** messages, struct pam_response** responses,
             void* password) {
  auto* answers =
      static_cast<pam_response*>(std::calloc(static_cast<size_t>(count), sizeof(pam_response)));
  if (answers == nullptr) return PAM_BUF_ERR;
  for (int i = 0; i < count; ++i) {
    int style = messages[i]->msg_style;
    if (style == PAM_PROMPT_ECHO_OFF || style == PAM_PROMPT_ECHO_ON) {
      answers[i].resp = strdup(static_cast<const char*>(password));
      if (answers[i].resp == nullptr) {
        for (int j = 0; j < i; ++j) std::free(answers[j].resp);
        std::free(answers);
        return PAM_BUF_ERR;
      }
    }
  }
  *responses = answers;
  return PAM_SUCCESS;
}

struct LogonFailure {
  WUB_Status status;
  const char* trace;
};

LogonFailure mapPam(int rc) {
  switch (rc) {
    case PAM_USER_UNKNOWN:
      return {WUB_InvalidUserID, "Invalid account. Account = %s\n"};
    case PAM_AUTH_ERR:
      return {WUB_InvalidPassword, "Invalid password. Account = %s\n"};
    case PAM_NEW_AUTHTOK_REQD:
    case PAM_AUTHTOK_EXPIRED:
      return {WUB_PasswordExpired, "Password Expired. Account = %s\n"};
    case PAM_ACCT_EXPIRED:
    case PAM_PERM_DENIED:
      return {WUB_AccountDisabled, "Account disabled. Account = %s\n"};
    default:
      return {WUB_InvalidUserID, "Logon failed. Account = %s\n"};
  }
}

// The byte added at position i: never a multiple of 255, so a text byte
// (1 to 255) stays in 1 to 255.
uint32_t keyShift(const char* key, size_t keyLength, size_t i) {
  return (static_cast<uint8_t>(key[i % keyLength]) + 31u * static_cast<uint32_t>(i) + 7u) % 255u;
}

// The C library's setgroups changes every thread of the process; the
// system call changes the calling thread only, as setfsuid does.
bool setThreadGroups(const std::vector<gid_t>& groups) {
  return syscall(SYS_setgroups, groups.size(), groups.data()) == 0;
}

bool threadGroups(std::vector<gid_t>* out) {
  const int count = getgroups(0, nullptr);
  if (count < 0) return false;
  out->assign(static_cast<size_t>(count), 0);
  const int got = getgroups(count, out->data());
  if (got < 0) return false;
  out->resize(static_cast<size_t>(got));
  return true;
}

bool accountGroups(const char* user, gid_t gid, std::vector<gid_t>* out) {
  int count = 32;
  for (int tries = 0; tries < 8; ++tries) {
    out->assign(static_cast<size_t>(count), 0);
    int asked = count;
    if (getgrouplist(user, gid, out->data(), &asked) >= 0) {
      out->resize(static_cast<size_t>(asked));
      return true;
    }
    if (asked <= count) return false;
    count = asked;
  }
  return false;
}

bool sameGroups(std::vector<gid_t> a, std::vector<gid_t> b) {
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  a.erase(std::unique(a.begin(), a.end()), a.end());
  b.erase(std::unique(b.begin(), b.end()), b.end());
  return a == b;
}

}  // namespace

const char* WUB_Logon::serviceName() { return BSS1_GetEnv("WUB_PAMSERVICE", "velafiletransfer"); }

WUB_Logon::~WUB_Logon() { resetUserID(); }

WUB_Status WUB_Logon::validateLogonID(const char* user, const char* password) {
  RAS1_DEFINE_FUNCTION(trace);
  if (user == nullptr || *user == '\0') return WUB_TraceExit(&trace, __LINE__, WUB_UserIDMissing);
  // An account the system does not know is refused before PAM is asked.
  struct passwd entry {};
  struct passwd* found = nullptr;
  std::vector<char> buffer(16384);
  if (getpwnam_r(user, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) {
    return WUB_TraceExit(&trace, __LINE__,
                         setError(WUB_InvalidUserID, __FILE__, "validateLogonID", __LINE__, 0, 0,
                                  user, nullptr, "getpwnam_r"));
  }
  std::string secret = password != nullptr ? password : "";
  pam_conv conversation{converse, secret.data()};
  pam_handle_t* handle = nullptr;
  int rc = pam_start(serviceName(), user, &conversation, &handle);
  if (rc == PAM_SUCCESS) rc = pam_authenticate(handle, PAM_SILENT);
  if (rc == PAM_SUCCESS) rc = pam_acct_mgmt(handle, PAM_SILENT);
  if (handle != nullptr) pam_end(handle, rc);
  std::fill(secret.begin(), secret.end(), '\0');
  if (rc != PAM_SUCCESS) {
    LogonFailure failure = mapPam(rc);
    if (RAS1_Level(&trace) & WUB_TRACE_ERROR) RAS1_Printf(&trace, __LINE__, failure.trace, user);
    return WUB_TraceExit(&trace, __LINE__,
                         setError(failure.status, __FILE__, "validateLogonID", __LINE__, rc, 0,
                                  user, nullptr, "pam_authenticate"));
  }
  uid_ = entry.pw_uid;
  gid_ = entry.pw_gid;
  // The privilege test: can this thread take on the identity at all?
  uid_t before = static_cast<uid_t>(setfsuid(uid_));
  bool taken = static_cast<uid_t>(setfsuid(static_cast<uid_t>(-1))) == uid_;
  setfsuid(before);
  if (!taken) {
    if (RAS1_Level(&trace) & WUB_TRACE_ERROR) {
      RAS1_Printf(&trace, __LINE__, "Logon validation failed. Privilege not held\n");
    }
    return WUB_TraceExit(&trace, __LINE__,
                         setError(WUB_NoPrivilege, __FILE__, "validateLogonID", __LINE__, 0, 0,
                                  user, nullptr, "setfsuid"));
  }
  return WUB_TraceExit(&trace, __LINE__, WUB_Success);
}

bool WUB_Logon::takeGroups(const char* user) {
  std::vector<gid_t> groups;
  if (!threadGroups(&ownGroups_) || !accountGroups(user, gid_, &groups)) return false;
  if (setThreadGroups(groups)) {
    groupsTaken_ = true;
    return true;
  }
  // Without the privilege the groups stay; that is right only when they
  // are the account's already.
  return sameGroups(ownGroups_, groups);
}

WUB_Status WUB_Logon::setUserID(const char* user, const char* password) {
  resetUserID();
  WUB_Status status = validateLogonID(user, password);
  if (status != WUB_Success) return status;
  impersonating_ = true;
  // The groups first: the privilege to change them goes with the identity.
  bool taken = takeGroups(user);
  if (taken) {
    setfsgid(gid_);
    setfsuid(uid_);
    taken = static_cast<uid_t>(setfsuid(static_cast<uid_t>(-1))) == uid_ &&
            static_cast<gid_t>(setfsgid(static_cast<gid_t>(-1))) == gid_;
  }
  if (!taken) {
    resetUserID();
    return setError(WUB_SetUIDError, __FILE__, "setUserID", __LINE__, 0, 0, user, nullptr,
                    "setfsuid");
  }
  return WUB_Success;
}

WUB_Status WUB_Logon::resetUserID() {
  if (impersonating_) {
    setfsuid(geteuid());
    setfsgid(getegid());
    if (groupsTaken_) setThreadGroups(ownGroups_);
    groupsTaken_ = false;
    impersonating_ = false;
  }
  return WUB_Success;
}

const char* WUB_PasswordKey() {
  const char* key = BSS1_GetEnv("WUB_PASSWORDKEY", nullptr);
  return key != nullptr && *key != '\0' ? key : nullptr;
}

WUB_Status WUB_ScramblePassword(const char* text, size_t length, const char* key, uint8_t* out,
                                size_t* outCount) {
  *outCount = 0;
  size_t keyLength = key != nullptr ? std::strlen(key) : 0;
  if (keyLength == 0 || text == nullptr || length + 2 > WUB_PASSWORD_FIELD ||
      std::memchr(text, 0, length) != nullptr) {
    return WUB_InvalidPassword;
  }
  out[0] = kMarker;
  for (size_t i = 0; i < length; ++i) {
    uint32_t t = static_cast<uint8_t>(text[i]) - 1u;  // 0 to 254
    out[i + 1] = static_cast<uint8_t>((t + keyShift(key, keyLength, i)) % 255u + 1u);
  }
  *outCount = length + 1;
  return WUB_Success;
}

WUB_Status WUB_UnscramblePassword(const uint8_t* scrambled, size_t length, const char* key,
                                  uint32_t senderCharRep, char* out, size_t* outCount) {
  *outCount = 0;
  size_t keyLength = key != nullptr ? std::strlen(key) : 0;
  if (keyLength == 0) return WUB_InvalidPassword;
  if (scrambled == nullptr || length == 0 || scrambled[0] != kMarker ||
      length > WUB_PASSWORD_FIELD) {
    return WUB_Success;
  }
  for (size_t i = 0; i + 1 < length; ++i) {
    uint8_t s = scrambled[i + 1];
    if (s == 0) return WUB_InvalidPassword;
    uint32_t t = (static_cast<uint32_t>(s) - 1u + 255u - keyShift(key, keyLength, i)) % 255u;
    out[i] = static_cast<char>(t + 1u);
  }
  *outCount = length - 1;
  WUB_Drep sender = senderCharRep << 4 | (1u << 16);
  WUB_ConvertIfNeeded(sender | WUB_DrepInt(WUB_LocalDrep), reinterpret_cast<uint8_t*>(out),
                      *outCount);
  return WUB_Success;
}
