// Helpers shared by the core's unit tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "core/connection.h"
#include "core/thread_context.h"
#include "pyl/pyl_types.h"
#include "workflow/workflow.h"

namespace pyl::test {

// A file of an area's tests/data folder ("road", "message_road_fixture.txt").
std::string testDataFile(const char* area, const char* name);

// The main result recorded on the calling thread since the last clear.
struct RecordedError {
  uint32_t returnCode;
  int32_t position;
  uint32_t errorType;
};
RecordedError mainError();
void clearErrors();

// A connection of the calling thread and its end (its memory released).
HPYL newConnection(int32_t elementType = PYL_ELEMENT_CLIENT);
void endConnection(HPYL handle);

// The workflow of service ORDERS: a server of release 320 on IN@QM@NET@MQSeries,
// then the client back on BACK@QM@NET@MQSeries. Null (with a test failure)
// when it cannot be made.
PYLWFLOW_5* ordersWorkflow(HPYL handle);

// Runs work on a new thread and ends its context afterwards: thread ids are
// reused, and a later thread must not inherit this one's context.
void onFreshThread(const std::function<void()>& work);

// Clears the calling thread's errors before each test.
class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override { clearErrors(); }
  static void clearErrors() { test::clearErrors(); }
};

// A CoreTest with a client connection of its own, ended after each test.
class ConnectionTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    connection_ = newConnection();
  }
  void TearDown() override { endConnection(connection_); }

  HPYL connection_ = 0;
};

}  // namespace pyl::test

#define EXPECT_RECORDED(rc, pos)                   \
  do {                                             \
    auto recorded_ = ::pyl::test::mainError();     \
    EXPECT_EQ(recorded_.returnCode, uint32_t(rc)); \
    EXPECT_EQ(recorded_.position, int32_t(pos));   \
  } while (0)
