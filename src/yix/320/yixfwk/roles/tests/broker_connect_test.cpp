// A role's first connection over the broker exit: a broker that does not
// take connections yet is tried again after the element's retry delay, a
// stop ends those waits, and a refused login ends the role at once.
#include <stdlib.h>

#include <chrono>
#include <string>

#include "rabbitmq_test/broker_server.h"
#include "roles/tests/connecting_role.h"
#include "vela_test/poll_within.h"

namespace {

using namespace yix_test;
using vela_test::within;

constexpr auto kPatience = std::chrono::seconds(60);
constexpr int kNotYet = ConnectingRole::kNotYet;

class BrokerConnectTest : public RoleTest {
 protected:
  void SetUp() override {
    RoleTest::SetUp();
    // Named, so that the retry report writes the element's status text.
    yixExcept::instance().setConnector("RoleConnect", "", false, nullptr);
  }
  void TearDown() override {
    rabbitmq_test::exportSettings(rabbitmq_test::BrokerServer::shared());
    yixExcept::instance().setConnector("", "", false, nullptr);
    RoleTest::TearDown();
  }
  bool retryReported() {
    const std::string status = static_cast<const char*>(clientConfig_->GetStatusText());
    return status.find("attempting to initialize") != std::string::npos;
  }
  // Starts the role while the broker is down, until its first retry.
  void startWhileDown(rabbitmq_test::BrokerServer& broker, ConnectingRole& role,
                      const char* retrySeconds) {
    errorOptions(*clientConfig_, {{"RetryRate1", retrySeconds}});
    broker.stop();
    rabbitmq_test::exportSettings(broker.settings());
    ASSERT_EQ(0, role.launch());
    ASSERT_TRUE(within(kPatience, [&] { return retryReported(); }));
    EXPECT_EQ(kNotYet, role.result());
  }
};

TEST_F(BrokerConnectTest, ABrokerThatComesUpLaterIsConnectedTo) {
  rabbitmq_test::BrokerServer broker;
  ConnectingRole role(descriptor_.get(), clientConfig_);
  ASSERT_NO_FATAL_FAILURE(startWhileDown(broker, role, "1"));
  broker.start();
  ASSERT_TRUE(within(kPatience, [&] { return role.result() != kNotYet; }));
  EXPECT_EQ(0, role.result());
  EXPECT_NE(0u, role.connection());
}

TEST_F(BrokerConnectTest, AStopEndsTheRetryWaitAtOnce) {
  rabbitmq_test::BrokerServer broker;
  ConnectingRole role(descriptor_.get(), clientConfig_);
  // A wait no test would outlast: only the stop can end it.
  ASSERT_NO_FATAL_FAILURE(startWhileDown(broker, role, "3600"));
  ASSERT_EQ(0, role.end(true));
  ASSERT_TRUE(within(kPatience, [&] { return role.result() != kNotYet; }));
  EXPECT_EQ(-3, role.result());
  EXPECT_EQ(0u, role.connection());
}

TEST_F(BrokerConnectTest, ARefusedLoginEndsTheRoleWithoutRetry) {
  errorOptions(*clientConfig_, {{"RetryRate1", "1"}});
  setenv("PYLMQSC_PASSWORD", "not-the-password", 1);
  ConnectingRole role(descriptor_.get(), clientConfig_);
  ASSERT_EQ(0, role.launch());
  ASSERT_TRUE(within(kPatience, [&] { return role.result() != kNotYet; }));
  EXPECT_EQ(-3, role.result());
  EXPECT_FALSE(retryReported());
  EXPECT_EQ(0u, role.connection());
}

}  // namespace
