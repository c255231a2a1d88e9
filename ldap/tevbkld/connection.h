// Client connections to one server.
#pragma once

#include <string>

#include "client.h"
#include "server_list.h"

namespace tevbkld {

// How a handle's connections are secured.
struct TlsSettings {
  bool startTls = false;
  std::string caFile;  // empty: the system's trusted CAs
};

// A new LDAPv3 connection, already connected to the server (and with
// startTls over TLS with a verified certificate); null when the server
// cannot be reached or TLS cannot be had.
LDAP* openConnection(const ServerAddress& server, const TlsSettings& tls);

// Whether ld still has a connection to its server.
bool isConnected(LDAP* ld);

// Ends the TCP connection of ld behind the client's back, leaving the
// descriptor in place (the client still owns it): its next request fails
// with "server down" instead of raising SIGPIPE.
void dropConnection(LDAP* ld);

}  // namespace tevbkld
