// The connection itself: URLs, connect, bind, host queries, change
// detection, cache, time-out and default search limits.
#include "tevcpp/dconnection.h"

#include <cstring>
#include <string>
#include <vector>

#include "connection/ds_ldap.h"
#include "connection/store_forward.h"
#include "file_store/connection.h"
#include "oslayer/ascii_text.h"
#include "tevbkld/ldap_cext.h"
#include "values/dump_text.h"
#include "values/error_slot.h"
#include "values/error_texts.h"
#include "values/tagged_memory.h"
#include "values/tevcpp_objects.h"

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

bool hasPrefix(const char* text, const char* prefix) {
  return text != nullptr && osl::asciiCaseCompareN(text, prefix, std::strlen(prefix)) == 0;
}

// Copies before it frees, so `text` may point into the very field that is being replaced. The
// field owns its copy.
void replaceText(char*& field, const char* text) {
  char* copy = strdupTagged(text);
  freeTagged(field);
  field = copy;
}

// Keeps empty elements: "a;;b" gives "a", "" and "b", and an empty text gives one empty element,
// so the result is never empty.
std::vector<std::string> splitList(const std::string& text) {
  std::vector<std::string> elements;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(';', start);
    elements.push_back(
        text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return elements;
    start = end + 1;
  }
}

// The text to open: a "FILE:///" list is cut at its first ';'; from a mixed
// list the "FILE:///" elements are dropped (they name the backup store).
std::string openedText(const char* text) {
  const std::string whole = text;
  if (hasPrefix(text, "FILE:///")) return whole.substr(0, whole.find(';'));
  const std::vector<std::string> elements = splitList(whole);
  bool hasLdap = false, hasFile = false;
  for (const std::string& element : elements) {
    hasLdap = hasLdap || hasPrefix(element.c_str(), "LDAP://");
    hasFile = hasFile || hasPrefix(element.c_str(), "FILE:///");
  }
  if (!(hasLdap && hasFile)) return whole;
  std::string kept;
  for (const std::string& element : elements) {
    if (hasPrefix(element.c_str(), "FILE:///")) continue;
    if (!kept.empty()) kept += ';';
    kept += element;
  }
  return kept;
}

// The element of a ';' list that begins with server (case ignored), as
// server followed by the element's tail; empty when none does.
std::string elementInUse(const std::string& list, const std::string& server) {
  for (const std::string& element : splitList(list))
    if (element.size() >= server.size() &&
        osl::asciiCaseCompareN(element.c_str(), server.c_str(), server.size()) == 0)
      return server + element.substr(server.size());
  return std::string();
}

std::string serverInUse(const std::string& list, const std::string& server) {
  std::string found = elementInUse(list, server);
  if (!found.empty()) return found;
  const std::size_t colon = server.rfind(':');
  if (colon != std::string::npos && colon > std::strlen("LDAP://") - 1) {
    found = elementInUse(list, server.substr(0, colon));
    if (!found.empty()) return server + found.substr(colon);
  }
  return server;
}

}  // namespace

DConnection::DConnection() = default;

// Opens nothing: host and port are only stored, and the first `authenticate` connects with them.
// Port 0 stands for 389, the standard LDAP port.
DConnection::DConnection(const char* hostName, int32_t portNumber) {
  port = portNumber == 0 ? 389 : portNumber;
  storeHost(hostName);
}

DConnection::~DConnection() {
  {
    Guard guard(lock);
    // The result of closing is dropped, since a destructor has no caller to report it to.
    if (connection != nullptr) {
      ds_close(connection);
      ds_free(connection);
      connection = nullptr;
    }
  }
  TevcppObjects::destroy(searchConstraints);
  if (pendingOperations != nullptr) {
    // The values behind the items must be freed one by one while the list can still be walked; the
    // list goes last.
    for (DListItem* item = pendingOperations->getFirstItem(); item;
         item = pendingOperations->getNextItem())
      freeAsynValue(item);
    TevcppObjects::destroy(pendingOperations);
  }
  for (char* text :
       {host, hostUrl, currentServer, authenticationDN, authenticationPassword, hostText})
    freeTagged(text);
}

// `hostUrl` keeps the text as given, for `getHost`, while `host` gets the part that can be opened.
// Null keeps the host stored earlier. The lock is recursive, so `connect` may call this while it
// holds it.
void DConnection::storeHost(const char* text) {
  if (text == nullptr) return;
  Guard guard(lock);
  replaceText(hostUrl, text);
  replaceText(host, openedText(text).c_str());
}

void DConnection::storeCredentials(const char* dn, const char* password) {
  Guard guard(lock);
  replaceText(authenticationDN, dn);
  replaceText(authenticationPassword, password);
}

// Closes an open connection first, stores host and port, opens the new connection, and ends with a
// bind without DN and password. That bind goes through `authenticate`, which finds the connection
// set and so does not come back here.
void DConnection::connect(const char* url, int32_t portNumber, DException** error) {
  const ErrorSlot slot(error);
  bool connected = false;
  {
    Guard guard(lock);
    connected = connection != nullptr;
  }
  if (connected) {
    DException* failure = nullptr;
    disconnect(&failure);
    if (failure != nullptr) return slot.put(failure);
  }
  // Copies of the fields, taken under the lock, because they are used after it has been released.
  std::string opened;
  bool hasHost = false;
  int32_t openedPort = 0;
  int32_t timeout = 0;
  {
    Guard guard(lock);
    port = portNumber == 0 ? 389 : portNumber;
    storeHost(url);
    hasHost = host != nullptr;
    opened = hasHost ? host : "";
    openedPort = port;
    timeout = operationTimeout;
  }
  // Opened without the lock, so a slow server does not hold up other threads that use this object.
  // The record becomes visible to them only when it is stored below.
  DS_LDAP* record = ds_open(hasHost ? opened.c_str() : nullptr, openedPort, timeout);
  if (record == nullptr)
    return slot.fail(msg::kCanNotConnect, DEXC_CONNECT, msg::kNoOpenConnection);
  slot.clear();
  {
    Guard guard(lock);
    connection = record;
    // Only this kind of handle can name its server. The name is remembered so that `isHostChanged`
    // can notice a later move; the library's string goes back through its own free function.
    if (record->kind == DS_KIND_CEXT) {
      char* server = ldap_cext_get_server(static_cast<st_ldapcext*>(record->handle));
      replaceText(currentServer, server);
      if (server != nullptr) ldap_cext_SLfree(server);
    }
  }
  authenticate(nullptr, nullptr, error);
}

void DConnection::connect(const char* url, int32_t portNumber, const char* dn, const char* password,
                          DException** error) {
  // The first step already binds without a name; the caller's credentials follow as a second bind,
  // and only if the first step succeeded.
  DException* failure = nullptr;
  connect(url, portNumber, &failure);
  if (failure != nullptr) return ErrorSlot(error).put(failure);
  authenticate(dn, password, error);
}

// Binds and waits for the answer. Without a connection it first opens one to the stored host and
// port, so a caller may start here without calling `connect`.
void DConnection::authenticate(const char* dn, const char* password, DException** error) {
  const ForwardedStore store{lock, connection};
  if (store) return store->authenticate(dn, password, error);
  const ErrorSlot slot(error);
  bool connected = false;
  std::string hostCopy;
  int32_t portCopy = 0;
  {
    Guard guard(lock);
    connected = connection != nullptr;
    // The pointer in `host` may be replaced once the lock is released, so the text itself is
    // copied.
    hostCopy = host ? host : "";
    portCopy = port;
  }
  if (!connected) {
    DException* failure = nullptr;
    connect(hostCopy.empty() ? nullptr : hostCopy.c_str(), portCopy, &failure);
    if (failure != nullptr) return slot.put(failure);
    // Checked a second time because the stored host may have opened a file store, which must do
    // its own authentication.
    const ForwardedStore reopened{lock, connection};
    if (reopened) return reopened->authenticate(dn, password, error);
  }
  // Stored before the bind is tried, so the getters return the new pair even when the server
  // refuses it.
  storeCredentials(dn, password);
  Guard guard(lock);
  // The lock was released after the connection was opened, so another thread may have closed it
  // since.
  if (connection == nullptr)
    return slot.fail(msg::kCanNotAuthenticate, DEXC_AUTHENTICATE, msg::kNoOpenConnection);
  const int result = ds_simple_bind_s(connection, dn, password);
  if (result != 0) return slot.failLdap(msg::kCanNotAuthenticate, DEXC_AUTHENTICATE, result);
  slot.clear();
  // Set by any successful bind, including the one without a name at the end of `connect`.
  authenticated = true;
}

void DConnection::authenticate(int32_t, const char* dn, const char* password, DException** error) {
  authenticate(dn, password, error);
}

// Sends the bind and returns its message id, or -1 when opening or sending fails. Opening a
// missing connection is still done synchronously. The id shows only that the request went out, so
// `authenticated` is not set here.
int32_t DConnection::authenticate_asyn(const char* dn, const char* password, DException** error) {
  const ForwardedStore store{lock, connection};
  if (store) return store->authenticate_asyn(dn, password, error);
  const ErrorSlot slot(error);
  if (!isConnected()) {
    DException* failure = nullptr;
    std::string hostCopy;
    {
      Guard guard(lock);
      hostCopy = host ? host : "";
    }
    connect(hostCopy.empty() ? nullptr : hostCopy.c_str(), port, &failure);
    if (failure != nullptr) return slot.put(failure), -1;
    const ForwardedStore reopened{lock, connection};
    if (reopened) return reopened->authenticate_asyn(dn, password, error);
  }
  storeCredentials(dn, password);
  slot.clear();
  Guard guard(lock);
  const int messageId = connection ? ds_simple_bind(connection, dn, password) : -1;
  if (messageId == -1)
    slot.fail(msg::kCanNotAuthenticate, DEXC_AUTHENTICATE, msg::kAsynchronousError);
  return messageId;
}

int32_t DConnection::authenticate_asyn(int32_t, const char* dn, const char* password,
                                       DException** error) {
  return authenticate_asyn(dn, password, error);
}

void DConnection::disconnect(DException** error) {
  const ErrorSlot slot(error);
  Guard guard(lock);
  if (connection == nullptr)
    return slot.fail(msg::kCanNotDisconnect, DEXC_DISCONNECT, msg::kNoOpenConnection);
  std::string detail;
  // The detail text has to be fetched during the close, because the record is freed right after
  // it. A failed close is reported, but the connection is gone in that case too.
  const int result = ds_close(connection, &detail);
  ds_free(connection);
  connection = nullptr;
  if (result != 0)
    return slot.failLdap(msg::kCanNotDisconnect, DEXC_DISCONNECT, result, std::move(detail));
  slot.clear();
}

bool DConnection::isConnected() {
  const ForwardedStore store{lock, connection};
  if (store) return store->isConnected();
  Guard guard(lock);
  return connection != nullptr;
}

bool DConnection::isAuthenticated() {
  const ForwardedStore store{lock, connection};
  if (store) return store->isAuthenticated();
  Guard guard(lock);
  return authenticated;
}

// Returns a copy, so the text stays valid when the credentials change. The caller owns it and
// releases it with `freeString`.
char* DConnection::getAuthenticationDN() {
  const ForwardedStore store{lock, connection};
  if (store) return store->getAuthenticationDN();
  Guard guard(lock);
  return strdupTagged(authenticationDN);
}

char* DConnection::getAuthenticationPassword() {
  const ForwardedStore store{lock, connection};
  if (store) return store->getAuthenticationPassword();
  Guard guard(lock);
  return strdupTagged(authenticationPassword);
}

// The returned text belongs to the connection and lasts until the next call, which frees it;
// callers must not free it. It follows the server recorded by `connect` or `isHostChanged`, and
// falls back to the stored host when none was recorded.
const char* DConnection::getHost() {
  const ForwardedStore store{lock, connection};
  if (store) return store->getHost();
  Guard guard(lock);
  freeTagged(hostText);
  hostText = nullptr;
  if (currentServer == nullptr) {
    hostText = strdupTagged(host);
  } else if (hasPrefix(host, "DNS:")) {
    const char* slash = hostUrl ? std::strchr(hostUrl, '/') : nullptr;
    hostText = strdupTagged((std::string(currentServer) + (slash ? slash : "")).c_str());
  } else {
    hostText = strdupTagged(serverInUse(hostUrl ? hostUrl : "", currentServer).c_str());
  }
  return hostText;
}

int32_t DConnection::getPort() {
  const ForwardedStore store{lock, connection};
  if (store) return store->getPort();
  Guard guard(lock);
  return port;
}

// Reports each move once: the new server is stored, so the next call compares against it and
// returns 0. Until this has been called after a move, `getHost` still names the earlier server.
int32_t DConnection::isHostChanged() {
  const ForwardedStore store{lock, connection};
  if (store) return store->isHostChanged();
  Guard guard(lock);
  if (connection == nullptr || connection->kind != DS_KIND_CEXT) return 0;
  char* server = ldap_cext_get_server(static_cast<st_ldapcext*>(connection->handle));
  int32_t changed = 0;
  if (server != nullptr && currentServer != nullptr && std::strcmp(server, currentServer) != 0) {
    replaceText(currentServer, server);
    changed = 1;
  }
  if (server != nullptr) ldap_cext_SLfree(server);
  return changed;
}

int32_t DConnection::isChanged() {
  const ForwardedStore store{lock, connection};
  if (store) return store->isChanged();
  Guard guard(lock);
  if (connection == nullptr || connection->kind != DS_KIND_CEXT) return 0;
  return ldap_cext_is_changed(static_cast<st_ldapcext*>(connection->handle));
}

int32_t DConnection::getModCount() {
  Guard guard(lock);
  if (connection == nullptr || connection->kind != DS_KIND_CEXT) return 0;
  auto* handle = static_cast<st_ldapcext*>(connection->handle);
  // Called for its effect on the handle, with the answer dropped; `last_mods` is read only
  // afterwards.
  ldap_cext_is_changed(handle);
  return handle->last_mods;
}

void DConnection::enableCache(int32_t timeout, int32_t maxMemory, DException** error) {
  const ForwardedStore store{lock, connection};
  if (store) return store->enableCache(timeout, maxMemory, error);
  const ErrorSlot slot(error);
  slot.clear();
  Guard guard(lock);
  if (connection == nullptr)
    return slot.fail(msg::kCanNotEnableCache, DEXC_CACHE, msg::kNoOpenConnection);
  if (ds_enable_cache(connection, timeout, maxMemory) != 0)
    slot.fail(msg::kCanNotEnableCache, DEXC_CACHE, msg::kCanNotAllocate);
}

void DConnection::disableCache() {
  const ForwardedStore store{lock, connection};
  if (store) return store->disableCache();
  Guard guard(lock);
  if (connection != nullptr) ds_disable_cache(connection);
}

void DConnection::setTimeout(int32_t seconds, DException** error) {
  const ForwardedStore store{lock, connection};
  if (store) return store->setTimeout(seconds, error);
  const ErrorSlot slot(error);
  slot.clear();
  Guard guard(lock);
  if (connection == nullptr)
    return slot.fail(msg::kCanNotEnableCache, DEXC_TIMER, msg::kNoOpenConnection);
  if (ds_set_timeout(connection, seconds) != 0)
    slot.fail(msg::kCanNotEnableCache, DEXC_TIMER, msg::kCanNotSetTimer);
}

void DConnection::setOperationTimeout(int32_t seconds) {
  Guard guard(lock);
  // Negative values become 0. The value is kept without a connection as well, and the next
  // `connect` passes it to `ds_open`.
  operationTimeout = seconds > 0 ? seconds : 0;
  if (connection != nullptr) ds_set_operation_timeout(connection, operationTimeout);
}

void DConnection::setOption(int32_t option, int32_t value) {
  const ForwardedStore store{lock, connection};
  if (store) return store->setOption(option, value);
  Guard guard(lock);
  // The defaults object is created on first use. Its limits apply to searches that bring no
  // constraints of their own.
  if (searchConstraints == nullptr) searchConstraints = TevcppObjects::make<SearchConstraints>();
  if (option == DCONN_OPT_MAX_RESULTS)
    searchConstraints->setMaxResults(value);
  else if (option == DCONN_OPT_TIME_LIMIT)
    searchConstraints->setTimeLimit(value);
}

int32_t DConnection::getOption(int32_t option) {
  const ForwardedStore store{lock, connection};
  if (store) return store->getOption(option);
  Guard guard(lock);
  // -1 marks an unknown option, whereas 0 is the answer for a known one when no defaults have been
  // set.
  if (option != DCONN_OPT_MAX_RESULTS && option != DCONN_OPT_TIME_LIMIT) return -1;
  if (searchConstraints == nullptr) return 0;
  return option == DCONN_OPT_MAX_RESULTS ? searchConstraints->getMaxResults()
                                         : searchConstraints->getTimeLimit();
}

SearchConstraints* DConnection::getSearchConstraints() {
  const ForwardedStore store{lock, connection};
  if (store) return store->getSearchConstraints();
  Guard guard(lock);
  if (searchConstraints == nullptr) return nullptr;
  // A fresh copy, so changing it does not alter the connection's defaults. The caller owns it and
  // releases it with `deleteObject`.
  return TevcppObjects::make<SearchConstraints>(searchConstraints->getTimeLimit(),
                                                searchConstraints->getMaxResults());
}

char* DConnection::ToString() {
  Guard guard(lock);
  // For a file store the credentials and the bind state live there, so they are copied into the
  // fields printed below. The getters return owned copies, hence the two frees.
  if (const ForwardedStore store{lock, connection}) {
    char* dn = store->getAuthenticationDN();
    char* password = store->getAuthenticationPassword();
    replaceText(authenticationDN, dn);
    replaceText(authenticationPassword, password);
    freeTagged(dn);
    freeTagged(password);
    authenticated = store->isAuthenticated();
  }
  const std::string constraints =
      searchConstraints ? searchConstraints->dumpText(4, false) : std::string();
  // The password appears as a fixed row of asterisks, which gives away neither its text nor its
  // length. Without a stored host, "localhost" is printed.
  return dump::toText(
      dump::header(0, "DConnection") + dump::field(2, "host", host ? host : "localhost") +
      dump::number(2, "port", port) + dump::field(2, "authentication dn", authenticationDN) +
      dump::field(2, "authentication password", authenticationPassword ? "********" : nullptr) +
      dump::flag(2, "is autenticated", authenticated) +
      dump::nested(2, "SearchConstraints", searchConstraints ? &constraints : nullptr) +
      dump::footer(0));
}
