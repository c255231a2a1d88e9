// What the library keeps beside the visible handle record, and the helpers
// every call uses on it.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "connection.h"
#include "modification_count.h"
#include "sigpipe_guard.h"
#include "tevbkld/ldap_cext.h"

struct cext_private {
  // The server the current connection was opened to.
  std::string host;
  int port = 0;
  // Where that server publishes its modification count.
  tevbkld::CountSource countSource = tevbkld::CountSource::kUnknown;
  // Every connection of the handle is opened so.
  tevbkld::TlsSettings tls;
  // Ids of re-issued searches: the id the caller holds -> the id on ld.
  std::map<int, int> reissuedIds;
  // Ids the caller holds whose answers are still to come on ld, and those
  // whose requests went with a connection since replaced: no answer to
  // them can come.
  std::set<int> awaitedIds;
  std::set<int> lostIds;
  // Each started timer thread serves one generation; a newer generation or
  // cancel ends the older threads.
  uint64_t timerGeneration = 0;
  int liveTimerThreads = 0;
};

namespace tevbkld {

// Holds the handle's mutex for a scope, with SIGPIPE held off.
class HandleLock {
 public:
  explicit HandleLock(st_ldapcext* handle) : handle_(handle) {
    pthread_mutex_lock(&handle_->mutex);
  }
  ~HandleLock() { pthread_mutex_unlock(&handle_->mutex); }
  HandleLock(const HandleLock&) = delete;
  HandleLock& operator=(const HandleLock&) = delete;

 private:
  SigpipeGuard sigpipe_;
  st_ldapcext* handle_;
};

// A malloc'ed copy (freed with free or ldap_cext_SLfree); null stays null.
// Sets ok to false when memory is lacking.
char* copyText(const char* text, bool& ok);
// A malloc'ed, NUL-terminated copy of the bytes.
char* copyText(const std::string& text);
// Frees a text after wiping it (for credentials).
void freeSecret(char* text);

// Makes a handle around an opened connection; null when memory is lacking.
st_ldapcext* newHandle(LDAP* ld, const std::string& host, int port, char* servers, int fromDns,
                       uint32_t flags, const TlsSettings& tls);
// Frees what the handle owns and the handle itself (no timer may run).
void deleteHandle(st_ldapcext* handle);

// Makes ld (opened to host:port) the handle's connection, unbinding the
// old one.
void replaceConnection(st_ldapcext* handle, LDAP* ld, const std::string& host, int port);

}  // namespace tevbkld
