#include "connection.h"

#include "directory_timeout.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include "oslayer/ascii_text.h"

namespace tevbkld {
namespace {

std::string urlOf(const ServerAddress& server) {
  bool ipv6 = server.host.find(':') != std::string::npos;
  return server.scheme + "://" + (ipv6 ? "[" + server.host + "]" : server.host) + ":" +
         std::to_string(server.port);
}

// The handle's own TLS context: the certificate must verify against the
// CA file (or the system's CAs) and name the host the URL names.
bool prepareTls(LDAP* ld, const TlsSettings& tls) {
  int demand = LDAP_OPT_X_TLS_DEMAND;
  int client = 0;
  if (ldap_set_option(ld, LDAP_OPT_X_TLS_REQUIRE_CERT, &demand) != LDAP_OPT_SUCCESS) return false;
  if (!tls.caFile.empty() &&
      ldap_set_option(ld, LDAP_OPT_X_TLS_CACERTFILE, tls.caFile.c_str()) != LDAP_OPT_SUCCESS)
    return false;
  return ldap_set_option(ld, LDAP_OPT_X_TLS_NEWCTX, &client) == LDAP_OPT_SUCCESS;
}

// An ldaps URL is under TLS from its connect; an ldap one asks for it.
bool secure(LDAP* ld, const ServerAddress& server) {
  if (osl::asciiCaseCompare(server.scheme.c_str(), "ldaps") != 0 &&
      ldap_start_tls_s(ld, nullptr, nullptr) != LDAP_SUCCESS)
    return false;
  return ldap_tls_inplace(ld) == 1;
}

}  // namespace

LDAP* openConnection(const ServerAddress& server, const TlsSettings& tls) {
  LDAP* ld = nullptr;
  if (ldap_initialize(&ld, urlOf(server).c_str()) != LDAP_SUCCESS || !ld) return nullptr;
  int version = LDAP_VERSION3;
  // Neither a server that does not take the connection nor one that takes
  // it and never answers holds the handle longer than the time-out: the
  // network one bounds the connect, the other each synchronous request.
  timeval timeout{directoryTimeoutSeconds(), 0};
  if (ldap_set_option(ld, LDAP_OPT_PROTOCOL_VERSION, &version) != LDAP_OPT_SUCCESS ||
      ldap_set_option(ld, LDAP_OPT_NETWORK_TIMEOUT, &timeout) != LDAP_OPT_SUCCESS ||
      ldap_set_option(ld, LDAP_OPT_TIMEOUT, &timeout) != LDAP_OPT_SUCCESS ||
      ldap_set_option(ld, LDAP_OPT_REFERRALS, LDAP_OPT_OFF) != LDAP_OPT_SUCCESS ||
      (tls.startTls && !prepareTls(ld, tls)) || ldap_connect(ld) != LDAP_SUCCESS ||
      (tls.startTls && !secure(ld, server))) {
    ldap_unbind_ext(ld, nullptr, nullptr);
    return nullptr;
  }
  return ld;
}

bool isConnected(LDAP* ld) {
  int fd = -1;
  return ld && ldap_get_option(ld, LDAP_OPT_DESC, &fd) == LDAP_OPT_SUCCESS && fd >= 0;
}

void dropConnection(LDAP* ld) {
  int fd = -1;
  if (!ld || ldap_get_option(ld, LDAP_OPT_DESC, &fd) != LDAP_OPT_SUCCESS || fd < 0) return;
  ::shutdown(fd, SHUT_RDWR);
  // A read-only stand-in makes the client's next write fail plainly; the
  // socket itself is closed by the replacement.
  int standIn = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (standIn < 0) return;
  ::dup3(standIn, fd, O_CLOEXEC);
  ::close(standIn);
}

}  // namespace tevbkld
