#include "rabbitmq_test/broker_server.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace rabbitmq_test {
namespace {

std::string makeTempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/rabbitmq-XXXXXX";
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

// Runs the script with its output going to `output` (or nowhere).
int run(const std::vector<std::string>& args, const std::string& output = {}) {
  std::vector<std::string> full{RABBITMQ_FIXTURE_SCRIPT};
  full.insert(full.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& arg : full) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const int out =
        ::open(output.empty() ? "/dev/null" : output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out >= 0) ::dup2(out, 1);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

BrokerSettings readSettings(const std::string& envFile) {
  std::ifstream in(envFile);
  if (!in) throw std::runtime_error("cannot read " + envFile);
  std::map<std::string, std::string> values;
  for (std::string line; std::getline(in, line);) {
    const auto eq = line.find('=');
    if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
  }
  auto take = [&](const char* key) {
    auto it = values.find(key);
    if (it == values.end() || it->second.empty())
      throw std::runtime_error(std::string(key) + " missing in " + envFile);
    return it->second;
  };
  BrokerSettings s;
  s.dir = take("RABBITMQ_DIR");
  s.host = take("PYLMQSC_HOST");
  s.port = std::stoi(take("PYLMQSC_PORT"));
  s.vhost = take("PYLMQSC_VHOST");
  s.user = take("PYLMQSC_USER");
  s.password = take("PYLMQSC_PASSWORD");
  return s;
}

void exportSettings(const BrokerSettings& broker) {
  ::setenv("PYLMQSC_HOST", broker.host.c_str(), 1);
  ::setenv("PYLMQSC_PORT", std::to_string(broker.port).c_str(), 1);
  ::setenv("PYLMQSC_VHOST", broker.vhost.c_str(), 1);
  ::setenv("PYLMQSC_USER", broker.user.c_str(), 1);
  ::setenv("PYLMQSC_PASSWORD", broker.password.c_str(), 1);
}

int runFixture(const std::vector<std::string>& args) { return run(args); }

namespace {

// The lines rabbitmqctl gave for the fixture's command `what`.
std::vector<std::string> listLines(const std::string& what, const std::string& dir) {
  const std::string out = dir + "/" + what + ".out";
  if (run({what, dir}, out) != 0) throw std::runtime_error("rabbitmqctl list_queues failed");
  std::ifstream in(out);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

std::vector<std::string> listQueues(const std::string& dir) { return listLines("queues", dir); }

std::map<std::string, long> unacknowledgedCounts(const std::string& dir) {
  std::map<std::string, long> counts;
  for (const std::string& line : listLines("unacked", dir)) {
    const size_t tab = line.rfind('\t');
    if (tab == std::string::npos) throw std::runtime_error("rabbitmqctl gave no count: " + line);
    counts[line.substr(0, tab)] = std::stol(line.substr(tab + 1));
  }
  return counts;
}

BrokerServer::BrokerServer() : BrokerServer(std::string()) {}

BrokerServer::BrokerServer(const std::string& config) : dir_(makeTempDir()) {
  if (!config.empty()) {
    if (run({"prepare", dir_}) != 0)
      throw std::runtime_error("the broker in " + dir_ + " could not be prepared");
    std::ofstream(dir_ + "/rabbitmq.conf", std::ios::app) << config << "\n";
  }
  start();
  settings_ = readSettings(dir_ + "/rabbitmq.env");
}

BrokerServer::~BrokerServer() {
  run({"destroy", dir_});
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

void BrokerServer::start() {
  if (run({"start", dir_}) != 0)
    throw std::runtime_error("the broker in " + dir_ + " did not start");
}

void BrokerServer::stop() { run({"stop", dir_}); }
void BrokerServer::kill() { run({"kill", dir_}); }

void BrokerServer::signal(int number) {
  std::ifstream in(dir_ + "/server.pid");
  pid_t pid = 0;
  if (!(in >> pid) || pid <= 0 || ::kill(pid, number) != 0)
    throw std::runtime_error("no broker process in " + dir_);
}

int BrokerServer::control(const std::vector<std::string>& args) const {
  std::vector<std::string> full{"ctl", dir_};
  full.insert(full.end(), args.begin(), args.end());
  return run(full);
}

void BrokerServer::pause() { signal(SIGSTOP); }
void BrokerServer::resume() { signal(SIGCONT); }

std::vector<std::string> BrokerServer::queues() const { return listQueues(dir_); }

const BrokerSettings& BrokerServer::shared() {
  static const BrokerSettings fixture = [] {
    const char* envFile = std::getenv("RABBITMQ_ENV_FILE");
    if (envFile && *envFile) return readSettings(envFile);
    static BrokerServer privateBroker;
    return privateBroker.settings();
  }();
  return fixture;
}

}  // namespace rabbitmq_test
