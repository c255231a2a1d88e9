// Opening and closing a handle, and its server list.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "call_guard.h"
#include "cext_handle.h"
#include "connection.h"
#include "debug_trace.h"
#include "dns_server_list.h"
#include "idle_timer.h"
#include "result_codes.h"
#include "server_list.h"
#include "silent_servers.h"

namespace tevbkld {
namespace {

// A null ld means that no server opened, and address is then meaningless.
struct OpenedServer {
  LDAP* ld = nullptr;
  ServerAddress address;
};

// The first server of the list that opens; with failover the list is
// walked on, servers found silent last, else only its first server is tried.
OpenedServer openFirstServer(const std::string& list, uint32_t flags, const TlsSettings& tls) {
  if (!(flags & LDAP_CEXT_FAILOVER)) {
    size_t cursor = 0;
    auto server = nextServer(list, cursor);
    if (!server) return {};
    if (LDAP* ld = openConnection(*server, tls)) return {ld, *server};
    return {};
  }
  for (const ServerAddress& server : serversInTurn(list))
    if (LDAP* ld = openConnection(server, tls)) return {ld, server};
  return {};
}

st_ldapcext* open(const char* servers, uint32_t flags, const char* caFile) {
  const TlsSettings tls{(flags & LDAP_CEXT_STARTTLS) != 0, caFile ? caFile : ""};
  applyDebugSetting();
  std::optional<std::string> list;
  // Only a null pointer selects the DNS lookup; an empty string counts as a given list.
  int fromDns = servers ? 0 : 1;
  if (servers)
    list = upperCased(servers);
  else
    list = lookupServerList();
  if (!list) return nullptr;
  OpenedServer opened = openFirstServer(*list, flags, tls);
  if (!opened.ld) return nullptr;
  char* listCopy = copyText(*list);
  // On success the handle takes over the connection and the list copy. Until then both belong to
  // this function, so the branch below releases them; free accepts null in case the copy itself
  // failed.
  st_ldapcext* handle = listCopy ? newHandle(opened.ld, opened.address.host, opened.address.port,
                                             listCopy, fromDns, flags, tls)
                                 : nullptr;
  if (!handle) {
    std::free(listCopy);
    ldap_unbind_ext(opened.ld, nullptr, nullptr);
  }
  return handle;
}

int unbind(st_ldapcext* handle) {
  if (!handle) return kUnbindOfNull;
  int code;
  {
    // The inner scope ends the lock before deleteHandle runs, as the lock's destructor still needs
    // the handle.
    HandleLock lock(handle);
    code = classicCode(ldap_unbind_ext(handle->ld, nullptr, nullptr));
    // Cleared under the same hold of the mutex in which endTimers sets cancel, so a timer thread
    // that wakes sees the cancel and does not use the closed connection.
    handle->ld = nullptr;
    // Returns only when no timer thread is left, which is what allows the handle to be deleted
    // below.
    endTimers(handle);
  }
  deleteHandle(handle);
  forgetDnsName();
  return code;
}

}  // namespace
}  // namespace tevbkld

using namespace tevbkld;

extern "C" {

st_ldapcext* ldap_cext_open(const char* servers, int /*port: the URLs carry it*/, uint32_t flags) {
  return ldap_cext_open_tls(servers, 0, flags, nullptr);
}

st_ldapcext* ldap_cext_open_tls(const char* servers, int /*port*/, uint32_t flags,
                                const char* ca_file) {
  // The qualified name keeps this apart from the POSIX function open.
  return guarded<st_ldapcext*>(nullptr, [&] { return tevbkld::open(servers, flags, ca_file); });
}

int ldap_cext_unbind(st_ldapcext* h) {
  return guarded(kLocalError, [&] { return unbind(h); });
}

int ldap_cext_unbind_s(st_ldapcext* h) { return ldap_cext_unbind(h); }

void ldap_cext_set_servers(st_ldapcext* h, const char* servers) {
  if (!h) return;
  HandleLock lock(h);
  bool ok = true;
  // Copied before the old list is freed, so a failed copy leaves the handle unchanged. Failure is
  // read from ok, not from a null result. The current connection is not touched; only the stored
  // list changes.
  char* copy = copyText(servers, ok);
  if (!ok) return;
  std::free(h->servers);
  h->servers = copy;
  h->from_dns = 0;
}

char* ldap_cext_get_servers(st_ldapcext* h) {
  if (!h) return nullptr;
  HandleLock lock(h);
  bool ok = true;
  return copyText(h->servers, ok);
}

char* ldap_cext_get_server(st_ldapcext* h) {
  if (!h) return nullptr;
  return guarded<char*>(nullptr, [&]() -> char* {
    HandleLock lock(h);
    if (h->priv->host.empty()) return nullptr;
    int port = h->priv->port > 0 ? h->priv->port : kDefaultLdapPort;
    return copyText("LDAP://" + h->priv->host + ":" + std::to_string(port));
  });
}

void ldap_cext_SLfree(char* text) { std::free(text); }

}  // extern "C"
