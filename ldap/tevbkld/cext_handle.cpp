/*
 * Creates, rewires and frees the handle record that callers hold. The record and its texts come
 * from the C allocator, while the private part is a C++ object made with new, so each is released
 * in its own way.
 */
#include "cext_handle.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "client.h"
#include "search_records.h"

namespace tevbkld {

char* copyText(const char* text, bool& ok) {
  if (!text) return nullptr;
  char* copy = strdup(text);
  // ok is never set to true here, so a caller can set it once, make several copies and test it at
  // the end.
  if (!copy) ok = false;
  return copy;
}

char* copyText(const std::string& text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

void freeSecret(char* text) {
  if (!text) return;
  // explicit_bzero is used because a plain memset just before free may be optimised away.
  explicit_bzero(text, std::strlen(text));
  std::free(text);
}

st_ldapcext* newHandle(LDAP* ld, const std::string& host, int port, char* servers, int fromDns,
                       uint32_t flags, const TlsSettings& tls) {
  auto* handle = static_cast<st_ldapcext*>(std::calloc(1, sizeof(st_ldapcext)));
  if (!handle) return nullptr;
  handle->priv = new (std::nothrow) cext_private;
  pthread_mutexattr_t attr;
  bool mutexMade = false;
  if (handle->priv && pthread_mutexattr_init(&attr) == 0) {
    // Recursive, so a thread that already holds the handle can lock it again.
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    mutexMade = pthread_mutex_init(&handle->mutex, &attr) == 0;
    pthread_mutexattr_destroy(&attr);
  }
  bool condMade = mutexMade && pthread_cond_init(&handle->cond, nullptr) == 0;
  // Undoes just the steps that succeeded. ld and servers are not released, so they stay the
  // caller's; on success the handle takes them over.
  if (!condMade) {
    if (mutexMade) pthread_mutex_destroy(&handle->mutex);
    delete handle->priv;
    std::free(handle);
    return nullptr;
  }
  handle->priv->host = host;
  handle->priv->port = port;
  handle->priv->tls = tls;
  handle->from_dns = fromDns;
  handle->servers = servers;
  handle->bind_method = LDAP_AUTH_SIMPLE;
  handle->ld = ld;
  handle->flags = flags;
  return handle;
}

void deleteHandle(st_ldapcext* handle) {
  dropAllSearches(handle);
  std::free(handle->servers);
  freeSecret(handle->credentials);
  std::free(handle->bind_dn);
  pthread_cond_destroy(&handle->cond);
  pthread_mutex_destroy(&handle->mutex);
  delete handle->priv;
  std::free(handle);
}

void replaceConnection(st_ldapcext* handle, LDAP* ld, const std::string& host, int port) {
  if (handle->ld) ldap_unbind_ext(handle->ld, nullptr, nullptr);
  handle->ld = ld;
  handle->priv->host = host;
  handle->priv->port = port;
  // The new server may publish its count elsewhere, so what was learned from the old one is
  // dropped.
  handle->priv->countSource = CountSource::kUnknown;
}

}  // namespace tevbkld
