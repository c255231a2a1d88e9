/*
 * Tries the servers of a handle's list in turn until one can take over the work of the lost one.
 * Each candidate must open, bind, accept the recorded searches and run the repeated operation; the
 * handle's connection is replaced only after all of that, so a failed candidate leaves it in
 * place.
 */
#include "failover.h"

#include <cstdlib>
#include <map>
#include <string>

#include "connection.h"
#include "debug_trace.h"
#include "dns_server_list.h"
#include "result_codes.h"
#include "search_records.h"
#include "server_list.h"
#include "silent_servers.h"

namespace tevbkld {
namespace {

void refreshListFromDns(st_ldapcext* handle) {
  // The old list goes first, so a failed look-up leaves no list and the move ends without trying a
  // server.
  std::free(handle->servers);
  handle->servers = nullptr;
  if (auto list = lookupServerList()) handle->servers = copyText(*list);
}

ServerAddress currentServer(const st_ldapcext* handle) {
  ServerAddress server;
  server.host = handle->priv->host;
  server.port = handle->priv->port > 0 ? handle->priv->port : kDefaultLdapPort;
  return server;
}

}  // namespace

MoveResult moveToAnotherServer(st_ldapcext* handle, int firstCode, const Repetition& repetition) {
  if (handle->from_dns) refreshListFromDns(handle);
  MoveResult result{false, firstCode};
  if (!handle->servers) return result;
  // Noted before the list is ordered below, so that this server is tried late.
  if (firstCode == kTimedOut) rememberSilentServer(currentServer(handle));
  // A candidate that let its request run out is silent too.
  const auto failed = [&](LDAP* candidate, const ServerAddress& server) {
    // Reads result.code, which must therefore be set before each call.
    if (result.code == kTimedOut) rememberSilentServer(server);
    ldap_unbind_ext(candidate, nullptr, nullptr);
  };
  for (const ServerAddress& server : serversInTurn(handle->servers)) {
    LDAP* candidate = openConnection(server, handle->priv->tls);
    // The code stays as it was, so firstCode is returned when no server opens.
    if (!candidate) continue;
    if (!repetition.isBind) {
      result.code = classicCode(
          ldap_bind_s(candidate, handle->bind_dn, handle->credentials, handle->bind_method));
      if (result.code != LDAP_SUCCESS) {
        failed(candidate, server);
        continue;
      }
    }
    std::map<int, int> reissuedIds;
    if (!repetition.isBind && !reissueSearches(handle, candidate, reissuedIds)) {
      // Read from the candidate before failed() unbinds it.
      result.code = lastClientCode(candidate);
      failed(candidate, server);
      continue;
    }
    result.code = repetition.run(candidate);
    if (!repetition.succeeded(result.code)) {
      failed(candidate, server);
      continue;
    }
    forgetSilentServer(server);
    trace("Moved to server %s:%d\n", server.host.c_str(), server.port);
    replaceConnection(handle, candidate, server.host, server.port);
    // After a repeated bind this map is empty, which clears the ids that belonged to the old
    // connection.
    handle->priv->reissuedIds = std::move(reissuedIds);
    carryAwaitedIds(handle);
    result.moved = true;
    return result;
  }
  return result;
}

}  // namespace tevbkld
