// Client connections to one server.
#pragma once

#include "client.h"
#include "server_list.h"

namespace tevbkld {

// A new LDAPv3 connection, already connected to the server; null when the
// server cannot be reached.
LDAP* openConnection(const ServerAddress& server);

// Whether ld still has a connection to its server.
bool isConnected(LDAP* ld);

// Ends the TCP connection of ld behind the client's back, leaving the
// descriptor in place (the client still owns it): its next request fails
// with "server down" instead of raising SIGPIPE.
void dropConnection(LDAP* ld);

}  // namespace tevbkld
