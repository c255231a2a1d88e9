// A broker of the test's own run short of memory: its memory alarm blocks
// every publishing connection until it clears.
#pragma once

#include <chrono>
#include <string>

#include "rabbitmq_test/broker_server.h"
#include "vela_test/poll_within.h"

namespace ft_process {

// What a connector or requester says once when the alarm holds its puts.
inline const std::string kAlarmHeld = "Waiting until the memory or disk alarm of the broker at ";

// A memory high watermark no broker meets raises its memory alarm.
inline bool alarmRaised(const rabbitmq_test::BrokerServer& broker) {
  return broker.control({"eval", "[] =/= rabbit_alarm:get_alarms() orelse exit(none)."}) == 0;
}
inline bool raiseAlarm(const rabbitmq_test::BrokerServer& broker) {
  if (broker.control({"set_vm_memory_high_watermark", "0.0000001"}) != 0) return false;
  return vela_test::within(std::chrono::seconds(60), [&] { return alarmRaised(broker); });
}
inline void clearAlarm(const rabbitmq_test::BrokerServer& broker) {
  broker.control({"set_vm_memory_high_watermark", "0.4"});
}

// How often the text is in the output.
inline int timesTold(const std::string& output, const std::string& text) {
  int count = 0;
  for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1))
    ++count;
  return count;
}

}  // namespace ft_process
