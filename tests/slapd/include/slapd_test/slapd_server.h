// Throw-away OpenLDAP servers for tests, on 127.0.0.1 and a free port.
//
// A SlapdServer is a private server of one test: it runs as a child of the
// test process (and dies with it, even when the test crashes), in a new
// temporary folder that its destructor removes. shared() is the server of
// the CTest fixture "slapd" when the test runs under it (SLAPD_ENV_FILE),
// otherwise one private server for the whole test process.
#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace slapd_test {

// What a client needs to reach a server; read from the fixture's env file.
struct SlapdSettings {
  std::string dir;
  std::string url;  // ldap://127.0.0.1:PORT
  std::string host;
  int port = 0;
  std::string baseDn;        // dc=test
  std::string rootDn;        // cn=admin,dc=test
  std::string rootPassword;  // made per server
  std::string caFile;        // the CA of the server's certificate; empty: no TLS
};

// Whether a private server takes StartTLS (with a certificate of its own
// throw-away CA) or speaks plain LDAP only.
enum class Transport { plain, startTls };

// Reads the env file written by slapd-fixture; throws std::runtime_error when
// it is missing or incomplete.
SlapdSettings readSettings(const std::string& envFile);

// A loopback port that nothing listens on (bound once, then let go).
int closedLoopbackPort();

// A new throw-away CA in dir, which signed no server's certificate; the
// path of its PEM certificate.
std::string makeThrowAwayCa(const std::string& dir);

// Whether something accepts TCP connections on 127.0.0.1:port.
bool acceptsConnections(int port);

// Whether the process holds a socket listening on 127.0.0.1:port.
bool listensOn(pid_t pid, int port);

// How many operations of the kind (the monitor's name: "Bind", "Extended"
// for StartTLS and its kin, ...) the server counts as completed; nothing
// when the monitor cannot be read.
std::optional<long long> operationsCompleted(const SlapdSettings& server, const char* operation);

// The adds, modifications, deletions and renames the server's monitor
// counts as completed; nothing when the monitor cannot be read.
std::optional<long long> modifyingOperationsCompleted(const SlapdSettings& server);
// Waits (at most 30 s) until the monitor has counted every modifying
// operation it began: slapd counts one as completed only after sending its
// reply, so a client that made a change reads the count too early without
// this. Returns at once when the server has no monitor.
void waitForModificationsCounted(const SlapdSettings& server);

// Runs ldapmodify as the root DN of the server with the LDIF on its input
// (entries with "changetype: add" or plain entries when add is true).
// Returns the tool's exit status; on success only once the server's monitor
// counts every operation of the LDIF (one per "dn:" record) as completed,
// so that a modification count read next has moved.
int ldapModify(const SlapdSettings& server, std::string_view ldif, bool add = false);

class SlapdServer {
 public:
  // Prepares a new folder and starts the server; throws std::runtime_error
  // when it does not come up. Servers that stand in for each other can be
  // given one root password; by default each makes its own.
  explicit SlapdServer(std::string rootPassword = {}, Transport transport = Transport::plain);
  ~SlapdServer();
  SlapdServer(const SlapdServer&) = delete;
  SlapdServer& operator=(const SlapdServer&) = delete;

  const SlapdSettings& settings() const { return settings_; }
  const std::string& url() const { return settings_.url; }
  int port() const { return settings_.port; }

  // Stops the server at once (the connection is lost as in a crash); the
  // folder and data stay for start().
  void stop();
  // Starts the stopped server again on the same port with the same data.
  void start();
  // Suspends the server: it takes connections and requests but answers
  // nothing until stop() ends it.
  void freeze();
  bool running() const { return pid_ > 0; }

  // The fixture's server, or a private one for this process.
  static const SlapdSettings& shared();

 private:
  void launch();

  std::string dir_;
  std::string rootPassword_;
  Transport transport_;
  SlapdSettings settings_;
  pid_t pid_ = -1;
};

}  // namespace slapd_test
