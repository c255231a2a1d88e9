// The broker settings as the environment gives them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "broker_settings.h"

namespace {

// Without heartbeats an application may stay idle between calls as long as
// it likes: the exit answers heartbeats only while it waits in a call.
TEST(BrokerSettings, HeartbeatsAreOffUnlessAsked) {
  setenv("ORVANE_QUVO_SETTINGS", "/nonexistent/quvo.conf", 1);
  setenv("PYLMQSC_USER", "someone", 1);
  setenv("PYLMQSC_PASSWORD", "secret", 1);
  const struct {
    const char* value;  // null: unset
    int seconds;
  } cases[] = {{nullptr, 0}, {"0", 0}, {"15", 15}};
  for (const auto& c : cases) {
    if (c.value)
      setenv("PYLMQSC_HEARTBEAT", c.value, 1);
    else
      unsetenv("PYLMQSC_HEARTBEAT");
    EXPECT_EQ(mqsc::readBrokerSettings().heartbeatSeconds, c.seconds) << (c.value ? c.value : "");
  }
}

}  // namespace
