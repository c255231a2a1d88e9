// Throw-away RabbitMQ brokers for tests, on 127.0.0.1, each in a folder of
// its own (node name, cookie, port mapper, data, logs), started and
// stopped through the rabbitmq-fixture script by process id.
//
// shared() is the broker of the CTest fixture "rabbitmq" when the test runs
// under it (RABBITMQ_ENV_FILE), otherwise one private broker for the whole
// test process. A BrokerServer is a private broker of one test, for tests
// that stop, kill or restart it.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace rabbitmq_test {

// What the broker exit needs to reach a broker.
struct BrokerSettings {
  std::string dir;
  std::string host;
  int port = 0;
  std::string vhost;
  std::string user;
  std::string password;  // made per broker
};

// Reads DIR/rabbitmq.env; throws std::runtime_error when it is incomplete.
BrokerSettings readSettings(const std::string& envFile);

// Sets PYLMQSC_HOST, _PORT, _VHOST, _USER and _PASSWORD in this process's
// environment, where the exit and every child process find them.
void exportSettings(const BrokerSettings& broker);

// Runs the fixture script with the arguments; its exit status.
int runFixture(const std::vector<std::string>& args);

class BrokerServer {
 public:
  // Prepares a new temporary folder and starts the broker; throws
  // std::runtime_error when it does not come up.
  BrokerServer();
  // The same with `config` (rabbitmq.conf lines) added to its configuration.
  explicit BrokerServer(const std::string& config);
  // Stops the broker and removes its folder.
  ~BrokerServer();
  BrokerServer(const BrokerServer&) = delete;
  BrokerServer& operator=(const BrokerServer&) = delete;

  const BrokerSettings& settings() const { return settings_; }

  // Stops the broker (it finishes its work and writes its data); start()
  // brings it back on the same port with the same data.
  void stop();
  // Kills it at once, as in a crash.
  void kill();
  void start();
  // Freezes it (SIGSTOP): its connections stay open and nothing answers,
  // as a broker that hangs; resume() lets it go on.
  void pause();
  void resume();
  // Runs rabbitmqctl on it with `args` (stop_app, delete_queue NAME...);
  // its exit status.
  int control(const std::vector<std::string>& args) const;
  // The names of the queues the broker has now (rabbitmqctl).
  std::vector<std::string> queues() const;

  static const BrokerSettings& shared();

 private:
  void signal(int number);

  std::string dir_;
  BrokerSettings settings_;
};

// The queues of the broker whose folder is `dir`.
std::vector<std::string> listQueues(const std::string& dir);
// Each queue's deliveries that its consumers have not acknowledged yet.
std::map<std::string, long> unacknowledgedCounts(const std::string& dir);

}  // namespace rabbitmq_test
