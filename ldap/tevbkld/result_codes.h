// Result codes as the callers of this library know them.
#pragma once

typedef struct ldap LDAP;

namespace tevbkld {

// The classic code of a client result: OpenLDAP's negative codes -1 to -17
// become 0x51 (server down) to 0x61; every other code stays.
int classicCode(int code);

// The client's code for a classic one, for the client's message texts.
int clientCode(int classic);

// Which codes mean that the server in use is lost.
enum class LostServerSet {
  kWithTimeLimit,     // synchronous searches without time-out, compare, bind
  kWithoutTimeLimit,  // ldap_cext_search_st: its own time-out is no loss
};
bool isLostServer(int classic, LostServerSet set);

// The classic code of the last failure the client noted on ld.
int lastClientCode(LDAP* ld);

// Classic codes the library returns itself.
inline constexpr int kServerDown = 0x51;
inline constexpr int kLocalError = 0x52;
inline constexpr int kParamError = 0x59;
inline constexpr int kNoMemory = 0x5a;
inline constexpr int kUnbindOfNull = 80;

}  // namespace tevbkld
