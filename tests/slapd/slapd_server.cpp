#include "slapd_test/slapd_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ldap.h>
#include <netinet/in.h>
#include <signal.h>
#include <strings.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace slapd_test {
namespace {

constexpr int kStartAttempts = 5;
constexpr auto kStartLimit = std::chrono::seconds(10);
constexpr auto kStopLimit = std::chrono::seconds(5);
constexpr auto kCountLimit = std::chrono::seconds(30);

// A port that nobody listens on right now (the kernel's choice).
int freeLoopbackPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  int port = -1;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
    port = ntohs(addr.sin_port);
  ::close(fd);
  if (port <= 0) throw std::runtime_error("no free loopback port");
  return port;
}

// Starts argv as a child that is killed when this process ends; input is
// read from inputFile when one is named; extraEnv is added to the
// environment.
pid_t spawnChild(const std::vector<std::string>& args, const std::string& inputFile = {},
                 const std::vector<std::string>& extraEnv = {}) {
  std::vector<char*> argv;
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (char** e = environ; *e; ++e) envp.push_back(*e);
  for (const auto& e : extraEnv) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t parent = ::getpid();
  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);
    if (!inputFile.empty()) {
      int in = ::open(inputFile.c_str(), O_RDONLY);
      if (in < 0 || ::dup2(in, 0) < 0) ::_exit(127);
    }
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  return pid;
}

// Waits for the child; -1 when it did not end within the limit.
int waitChild(pid_t pid, std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (done < 0) return -1;
    if (std::chrono::steady_clock::now() >= deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// The operations a change file asks for: one per record ("dn:" line).
int operationsIn(std::string_view ldif) {
  int count = 0;
  size_t at = 0;
  while (at < ldif.size()) {
    size_t end = ldif.find('\n', at);
    if (end == std::string_view::npos) end = ldif.size();
    if (ldif.compare(at, 3, "dn:") == 0) ++count;
    at = end + 1;
  }
  return count;
}

std::string makeTempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/slapd-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!::mkdtemp(name.data())) throw std::runtime_error("mkdtemp failed");
  return name.data();
}

}  // namespace

namespace {

constexpr std::initializer_list<const char*> kModifyingOperations = {"Add", "Modify", "Delete",
                                                                     "Modrdn"};

// The sum of one monitor counter over the operations named (by default
// those that change entries).
std::optional<long long> operationCount(
    const SlapdSettings& server, const char* counter,
    std::initializer_list<const char*> operations = kModifyingOperations) {
  LDAP* ld = nullptr;
  if (ldap_initialize(&ld, server.url.c_str()) != LDAP_SUCCESS) return std::nullopt;
  const std::unique_ptr<LDAP, int (*)(LDAP*)> owner(
      ld, [](LDAP* l) { return ldap_unbind_ext_s(l, nullptr, nullptr); });
  int version = LDAP_VERSION3;
  ldap_set_option(ld, LDAP_OPT_PROTOCOL_VERSION, &version);
  std::string wanted = counter;
  char cn[] = "cn";
  char* attributes[] = {cn, wanted.data(), nullptr};
  LDAPMessage* result = nullptr;
  const int code =
      ldap_search_ext_s(ld, "cn=Operations,cn=Monitor", LDAP_SCOPE_ONELEVEL, "(objectClass=*)",
                        attributes, 0, nullptr, nullptr, nullptr, 0, &result);
  const std::unique_ptr<LDAPMessage, int (*)(LDAPMessage*)> results(result, ldap_msgfree);
  if (code != LDAP_SUCCESS) return std::nullopt;
  auto first = [&](LDAPMessage* entry, const char* name) {
    std::string value;
    if (berval** values = ldap_get_values_len(ld, entry, name)) {
      if (values[0]) value.assign(values[0]->bv_val, values[0]->bv_len);
      ldap_value_free_len(values);
    }
    return value;
  };
  long long sum = 0;
  int found = 0;
  for (LDAPMessage* e = ldap_first_entry(ld, result); e; e = ldap_next_entry(ld, e)) {
    const std::string name = first(e, "cn");
    for (const char* op : operations) {
      if (strcasecmp(name.c_str(), op) != 0) continue;
      sum += std::strtoll(first(e, counter).c_str(), nullptr, 10);
      ++found;
    }
  }
  if (found == 0) return std::nullopt;
  return sum;
}

}  // namespace

std::optional<long long> modifyingOperationsCompleted(const SlapdSettings& server) {
  return operationCount(server, "monitorOpCompleted");
}

std::optional<long long> operationsCompleted(const SlapdSettings& server, const char* operation) {
  return operationCount(server, "monitorOpCompleted", {operation});
}

void waitForModificationsCounted(const SlapdSettings& server) {
  const auto deadline = std::chrono::steady_clock::now() + kCountLimit;
  for (;;) {
    const std::optional<long long> initiated = operationCount(server, "monitorOpInitiated");
    const std::optional<long long> completed = modifyingOperationsCompleted(server);
    if (!initiated || !completed || *completed >= *initiated) return;
    if (std::chrono::steady_clock::now() >= deadline)
      throw std::runtime_error("the monitor did not count the modifications it began");
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

bool listensOn(pid_t pid, int port) {
  // The inodes of the sockets listening on 127.0.0.1:port...
  std::ifstream table("/proc/net/tcp");
  char local[32];
  std::snprintf(local, sizeof local, "0100007F:%04X", port);
  std::vector<std::string> inodes;
  std::string line;
  std::getline(table, line);  // the heading
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, address, remote, state, queues, timer, retransmits, uid, timeout, inode;
    fields >> slot >> address >> remote >> state >> queues >> timer >> retransmits >> uid >>
        timeout >> inode;
    if (address == local && state == "0A") inodes.push_back("socket:[" + inode + "]");
  }
  // ...and whether the process holds one of them.
  std::error_code error;
  for (const auto& fd :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
    std::error_code unreadable;
    const std::string target = std::filesystem::read_symlink(fd.path(), unreadable).string();
    for (const auto& inode : inodes)
      if (target == inode) return true;
  }
  return false;
}

int closedLoopbackPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), size);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  ::close(fd);
  return ntohs(address.sin_port);
}

bool acceptsConnections(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  ::close(fd);
  return ok;
}

SlapdSettings readSettings(const std::string& envFile) {
  std::ifstream in(envFile);
  if (!in) throw std::runtime_error("cannot read " + envFile);
  std::map<std::string, std::string> values;
  for (std::string line; std::getline(in, line);) {
    auto eq = line.find('=');
    if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
  }
  auto take = [&](const char* key) {
    auto it = values.find(key);
    if (it == values.end() || it->second.empty())
      throw std::runtime_error(std::string(key) + " missing in " + envFile);
    return it->second;
  };
  SlapdSettings s;
  s.dir = take("SLAPD_DIR");
  s.url = take("SLAPD_URL");
  s.host = take("SLAPD_HOST");
  s.port = std::stoi(take("SLAPD_PORT"));
  s.baseDn = take("SLAPD_BASE_DN");
  s.rootDn = take("SLAPD_ROOT_DN");
  s.rootPassword = take("SLAPD_ROOT_PW");
  if (auto ca = values.find("SLAPD_CA_FILE"); ca != values.end()) s.caFile = ca->second;
  return s;
}

std::string makeThrowAwayCa(const std::string& dir) {
  pid_t pid = spawnChild({SLAPD_FIXTURE_SCRIPT, "ca", dir});
  if (waitChild(pid, std::chrono::seconds(30)) != 0)
    throw std::runtime_error("no throw-away CA could be made in " + dir);
  return dir + "/ca.pem";
}

int ldapModify(const SlapdSettings& server, std::string_view ldif, bool add) {
  // Tests of several processes share the server: each call its own input.
  static std::atomic<unsigned> calls{0};
  const std::string file =
      server.dir + "/modify-" + std::to_string(getpid()) + "-" + std::to_string(++calls) + ".ldif";
  {
    std::ofstream out(file, std::ios::trunc);
    out << ldif;
    if (!out) throw std::runtime_error("cannot write " + file);
  }
  std::vector<std::string> args{
      "/usr/bin/ldapmodify", "-x", "-H", server.url, "-D", server.rootDn, "-y",
      server.dir + "/rootpw"};
  if (add) args.push_back("-a");
  const std::optional<long long> before = modifyingOperationsCompleted(server);
  pid_t pid = spawnChild(args, file);
  int status = waitChild(pid, std::chrono::seconds(30));
  std::filesystem::remove(file);
  if (status != 0 || !before) return status;
  // slapd counts an operation as completed only after it has sent the
  // reply: callers that read the count next must see these operations.
  const long long expected = *before + operationsIn(ldif);
  const auto deadline = std::chrono::steady_clock::now() + kCountLimit;
  for (;;) {
    const std::optional<long long> now = modifyingOperationsCompleted(server);
    if (now && *now >= expected) return status;
    if (std::chrono::steady_clock::now() >= deadline)
      throw std::runtime_error("the monitor did not count the operations of ldapmodify");
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

SlapdServer::SlapdServer(std::string rootPassword, Transport transport)
    : dir_(makeTempDir()), rootPassword_(std::move(rootPassword)), transport_(transport) {
  for (int attempt = 1;; ++attempt) {
    try {
      launch();
      return;
    } catch (const std::runtime_error&) {
      // Another process may have taken the port: start over with a new one.
      std::filesystem::remove_all(dir_);
      std::filesystem::create_directory(dir_);
      if (attempt == kStartAttempts) {
        std::filesystem::remove_all(dir_);
        throw;
      }
    }
  }
}

SlapdServer::~SlapdServer() {
  stop();
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

void SlapdServer::launch() {
  int port = settings_.port > 0 ? settings_.port : freeLoopbackPort();
  std::vector<std::string> env;
  if (!rootPassword_.empty()) env.push_back("SLAPD_ROOT_PW=" + rootPassword_);
  if (transport_ == Transport::startTls) env.push_back("SLAPD_TLS=1");
  pid_ = spawnChild({SLAPD_FIXTURE_SCRIPT, "run", dir_, std::to_string(port)}, {}, env);
  auto deadline = std::chrono::steady_clock::now() + kStartLimit;
  // Another test's server may hold the port just picked: only this child's
  // own listener counts, and the child then fails to bind and ends.
  while (!acceptsConnections(port) || !listensOn(pid_, port)) {
    int status = 0;
    bool ended = ::waitpid(pid_, &status, WNOHANG) == pid_;
    if (ended) pid_ = -1;
    if (ended || std::chrono::steady_clock::now() >= deadline) {
      stop();
      throw std::runtime_error("slapd did not start on port " + std::to_string(port));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  settings_ = readSettings(dir_ + "/slapd.env");
}

void SlapdServer::stop() {
  if (pid_ <= 0) return;
  // Killed, not shut down: a shut-down server would first answer the
  // requests it holds, and tests stop servers to play a crash.
  ::kill(pid_, SIGKILL);
  waitChild(pid_, kStopLimit);
  pid_ = -1;
}

void SlapdServer::freeze() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGSTOP);
  // Only once every thread has stopped can no request slip through.
  int status = 0;
  while (::waitpid(pid_, &status, WUNTRACED) < 0 && errno == EINTR) {
  }
}

void SlapdServer::start() {
  if (pid_ > 0) return;
  launch();
}

const SlapdSettings& SlapdServer::shared() {
  static const SlapdSettings fixture = [] {
    const char* envFile = std::getenv("SLAPD_ENV_FILE");
    if (envFile && *envFile) return readSettings(envFile);
    static SlapdServer privateServer;
    return privateServer.settings();
  }();
  return fixture;
}

}  // namespace slapd_test
