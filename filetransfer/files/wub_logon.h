// The account a request names for its file operations: logged on through
// PAM (authenticate, then account checks), then taken on by the calling
// thread as its file-system identity (setfsuid/setfsgid) together with the
// account's supplementary groups (a per-thread setgroups), which only this
// thread's file operations see; resetUserID gives the thread back the
// groups and identity it had before. The password is never kept, traced or
// recorded.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "wub_base.h"

class WUB_Logon : public virtual WUB_Base {
 public:
  WUB_Logon() = default;
  ~WUB_Logon() override;

  // Logs the user on and takes on its identity for this thread's file
  // operations. 77 for an empty user (PAM is not asked), 73 unknown user,
  // 74 wrong password, 80 expired, 81 disabled, 82 without the privilege to
  // take another identity.
  WUB_Status setUserID(const char* user, const char* password);
  WUB_Status resetUserID();
  WUB_Status validateLogonID(const char* user, const char* password);
  bool impersonating() const { return impersonating_; }

  // The PAM service asked: WUB_PAMSERVICE, default "velafiletransfer".
  static const char* serviceName();

 private:
  // The account's groups (primary first), and the thread's own to restore.
  bool takeGroups(const char* user);
  bool impersonating_ = false;
  bool groupsTaken_ = false;
  uid_t uid_ = 0;
  gid_t gid_ = 0;
  std::vector<gid_t> ownGroups_;
};

// The wire's password field: a marker byte, then the password transformed
// under the key of the WUB_PASSWORDKEY setting; no transformed byte is 0,
// so the field stays a text. This hides the password from a casual look
// at a stored or traced record; it is no transport security.
inline constexpr size_t WUB_PASSWORD_FIELD = 65;
// The key of the WUB_PASSWORDKEY setting, or null when none is set.
const char* WUB_PasswordKey();
// 74 without a key or for a password that does not fit the field (64
// bytes with the marker) or holds a zero byte.
WUB_Status WUB_ScramblePassword(const char* text, size_t length, const char* key, uint8_t* out,
                                size_t* outCount);
// outCount 0 when the marker is missing (or without a key); otherwise the
// text, converted from the sender's character set.
WUB_Status WUB_UnscramblePassword(const uint8_t* scrambled, size_t length, const char* key,
                                  uint32_t senderCharRep, char* out, size_t* outCount);
