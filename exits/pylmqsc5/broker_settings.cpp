#include "broker_settings.h"

#include <string.h>

#include <charconv>
#include <cstdlib>
#include <optional>

#include "broker_error.h"
#include "oslayer/setting_default.h"
#include "pylxtra/pyl_error_codes.h"
#include "queue_manager_names.h"

namespace mqsc {
namespace {

std::optional<std::string> setting(const char* name) {
  if (const char* value = std::getenv(name); value && *value) return std::string(value);
  return osl::settingDefault(name);
}

[[noreturn]] void badSetting(const std::string& what) {
  throw BrokerError(PYLRC_CONFIG_ERROR, "Broker settings: " + what);
}

int numberSetting(const char* name, int fallback, int lowest, int highest) {
  const auto text = setting(name);
  if (!text) return fallback;
  int value = 0;
  const char* end = text->data() + text->size();
  const auto [stop, error] = std::from_chars(text->data(), end, value);
  if (error != std::errc() || stop != end || value < lowest || value > highest)
    badSetting(std::string(name) + " must be a number from " + std::to_string(lowest) + " to " +
               std::to_string(highest) + ", not [" + *text + "]");
  return value;
}

}  // namespace

std::string BrokerSettings::describe() const {
  return host + ":" + std::to_string(port) + " vhost [" + vhost + "] user [" + user + "]";
}

BrokerSettings readBrokerSettings() {
  BrokerSettings s;
  if (auto host = setting("PYLMQSC_HOST")) s.host = *host;
  s.port = numberSetting("PYLMQSC_PORT", s.port, 1, 65535);
  if (auto vhost = setting("PYLMQSC_VHOST")) s.vhost = *vhost;
  if (auto user = setting("PYLMQSC_USER")) s.user = *user;
  if (s.user.empty()) badSetting("PYLMQSC_USER is not set");
  if (auto password = setting("PYLMQSC_PASSWORD")) {
    s.password = std::move(*password);
    wipe(*password);
  }
  if (s.password.empty()) badSetting("PYLMQSC_PASSWORD is not set (environment or settings file)");
  if (auto type = setting("PYLMQSC_QUEUE_TYPE")) {
    if (*type == "quorum")
      s.queueType = QueueType::Quorum;
    else if (*type != "classic")
      badSetting("PYLMQSC_QUEUE_TYPE must be classic or quorum, not [" + *type + "]");
  }
  s.maxPriority = numberSetting("PYLMQSC_MAX_PRIORITY", s.maxPriority, 0, 9);
  s.heartbeatSeconds = numberSetting("PYLMQSC_HEARTBEAT", s.heartbeatSeconds, 0, 3600);
  s.connectSeconds = numberSetting("PYLMQSC_CONNECT_TIMEOUT", s.connectSeconds, 1, 600);
  return s;
}

void wipe(std::string& secret) {
  explicit_bzero(secret.data(), secret.size());
  secret.clear();
}

std::string defaultQueueManager() {
  const auto name = setting("PYLMQSC_QMGR");
  return exitcommon::defaultQueueManager(name ? name->c_str() : nullptr);
}

}  // namespace mqsc
