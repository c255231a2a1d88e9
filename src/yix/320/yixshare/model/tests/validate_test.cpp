/*
 * Builds small connector trees with the fixture, runs Validate on them and compares its result and
 * the exact status text. The trees cover a complete configuration, shared elements, missing
 * settings and repeated identifiers. Since messages are prepended, the expected texts also pin the
 * order in which Validate finds its problems.
 */
#include <gtest/gtest.h>

#include "model_fixture.h"

namespace {

using namespace yix_test;

TEST(Validate, ACompleteTreePasses) {
  auto top = connector();
  yixDispatcherConfig& d = dispatcher(*top, "D", {{"WorkQueueName", "Q1"}});
  server(d, "A", {{"VelaBE", "BE1"}});
  client(d, "C", {{"VelaClient", "CL1"}});
  EXPECT_TRUE(top->Validate());
  EXPECT_TRUE(top->GetStatusText().IsEmpty());
}

// The identifiers Server[A] and Server[B] differ, so only the shared use is reported, with the
// server added first named first.
TEST(Validate, SharedBusinessElementsAreReported) {
  auto top = connector();
  yixDispatcherConfig& d = dispatcher(*top, "D", {{"WorkQueueName", "Q1"}});
  server(d, "A", {{"VelaBE", "BE1"}});
  server(d, "B", {{"VelaBE", "BE1"}});
  EXPECT_FALSE(top->Validate());
  EXPECT_STREQ(top->GetStatusText(),
               "Duplicated use of 'VelaBE[BE1]' at 'Dispatcher[D]Server[A]' and "
               "'Dispatcher[D]Server[B]'\n");
}

// The missing queue is found before the server's missing element, so its line ends up below. In
// the second tree the shared use is searched before the identifiers, which puts the duplicated ID
// on top.
TEST(Validate, ProblemsStandNewestFirstAndDuplicateIdsAreFound) {
  auto top = connector();
  yixDispatcherConfig& d = dispatcher(*top, "D");
  server(d, "A");
  EXPECT_FALSE(top->Validate());
  EXPECT_STREQ(top->GetStatusText(),
               "Server[A] in Dispatcher[D] does not defined a business element.\n"
               "Dispatcher[D] does not define a storage queue.\n");

  auto twice = connector();
  dispatcher(*twice, "D", {{"WorkQueueName", "Q1"}});
  dispatcher(*twice, "D", {{"WorkQueueName", "Q1"}});
  EXPECT_FALSE(twice->Validate());
  EXPECT_STREQ(twice->GetStatusText(),
               "Duplicated ID 'Dispatcher[D]'\n"
               "Duplicated use of 'StorageQueue[Q1]' at 'Dispatcher[D]' and 'Dispatcher[D]'\n");
}

TEST(Validate, AClientWithoutItsElement) {
  auto top = connector();
  // StorageQ satisfies the queue check as WorkQueueName does elsewhere, leaving the client as the
  // only problem.
  yixDispatcherConfig& d = dispatcher(*top, "D", {{"StorageQ", "Q1"}});
  client(d, "C");
  EXPECT_FALSE(top->Validate());
  EXPECT_STREQ(top->GetStatusText(), "Client[C] in Dispatcher[D] does not defined a Vela Client. ");
}

// Only a count the dispatcher reads as 0 spares the queue name.
struct CountCase {
  const char* count;  // null: no own WorkQueueCount
  bool valid;
};

class ValidateWithoutQueueName : public testing::TestWithParam<CountCase> {};

TEST_P(ValidateWithoutQueueName, NeedsANameUnlessTheWorkQueueIsInMemory) {
  auto top = connector();
  // A null count sets no pair at all, unlike "", which sets an empty one.
  yixDispatcherConfig& d = GetParam().count
                               ? dispatcher(*top, "D", {{"WorkQueueCount", GetParam().count}})
                               : dispatcher(*top, "D");
  // A complete server leaves the queue name as the only thing that can fail.
  server(d, "A", {{"VelaBE", "BE1"}});
  EXPECT_EQ(top->Validate(), GetParam().valid);
  if (GetParam().valid)
    EXPECT_TRUE(top->GetStatusText().IsEmpty());
  else
    EXPECT_STREQ(top->GetStatusText(), "Dispatcher[D] does not define a storage queue.\n");
}

// "00" passes as all zeros, while "00000" fails because five digits exceed the limit of four.
INSTANTIATE_TEST_SUITE_P(Counts, ValidateWithoutQueueName,
                         testing::Values(CountCase{"0", true}, CountCase{"00", true},
                                         CountCase{"1", false}, CountCase{"8", false},
                                         CountCase{"abc", false}, CountCase{"", false},
                                         CountCase{"00000", false}, CountCase{nullptr, false}));

}  // namespace
