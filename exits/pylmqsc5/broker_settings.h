// Where the broker is and how to log in. Each setting is taken from the
// environment variable of its name, else from the suite's settings file.
// The password is held only until the login and is never traced, logged
// or put into an error text.
#pragma once

#include <cstdint>
#include <string>

namespace mqsc {

enum class QueueType { Classic, Quorum };

struct BrokerSettings {
  std::string host = "127.0.0.1";            // PYLMQSC_HOST
  int port = 5672;                           // PYLMQSC_PORT
  std::string vhost = "/";                   // PYLMQSC_VHOST
  std::string user;                          // PYLMQSC_USER (required)
  std::string password;                      // PYLMQSC_PASSWORD (required)
  QueueType queueType = QueueType::Classic;  // PYLMQSC_QUEUE_TYPE: classic or quorum
  int maxPriority = 9;       // PYLMQSC_MAX_PRIORITY: 0 to 9 (classic queues); 0 none
  int heartbeatSeconds = 0;  // PYLMQSC_HEARTBEAT: 0 off (TCP keepalives)
  int connectSeconds = 10;   // PYLMQSC_CONNECT_TIMEOUT

  // "host:port vhost [v] user [u]": what error texts may show.
  std::string describe() const;
};

// Reads and checks the settings. Throws BrokerError 66 (configuration
// error) naming the setting that is missing or wrong, never its value
// when it is the password.
BrokerSettings readBrokerSettings();

// Clears a secret's bytes before the string lets them go.
void wipe(std::string& secret);

// The queue manager of names that leave it out, and the host-name answer:
// PYLMQSC_QMGR, else the machine's host name in upper case.
std::string defaultQueueManager();

}  // namespace mqsc
