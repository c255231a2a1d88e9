// Queue names as the core gives them and the broker queues they become.
#include <gtest/gtest.h>

#include "broker_error.h"
#include "pylxtra/pyl_error_codes.h"
#include "queue_manager_names.h"
#include "queue_names.h"

namespace {

using namespace mqsc;
using exitcommon::isDynamicName;

TEST(QueueNames, QualifiedNamesBecomeBrokerQueues) {
  const struct {
    const char* text;
    const char* broker;
  } cases[] = {
      {"QSRV@QMT", "QSRV@QMT"},
      {"QSRV", "QSRV@DEFAULTQM"},
      {"QSRV@", "QSRV@DEFAULTQM"},
      {"QSRV@QMT   ", "QSRV@QMT"},
      {"REPLY/TMP/NODE/0123456789ABCDEF01234567@QM", "REPLY/TMP/NODE/0123456789ABCDEF01234567@QM"},
  };
  // A missing or empty part after the '@' takes the default given here, and trailing blanks are
  // dropped: "QSRV@" and "QSRV" both become "QSRV@DEFAULTQM".
  for (const auto& c : cases)
    EXPECT_EQ(resolveQueueName(c.text, "DEFAULTQM").brokerQueue(), c.broker) << c.text;
}

TEST(QueueNames, NamesThatAreNotAllowedAreRefusedWithTheName) {
  // Either side of the '@' can be at fault; the last name fails by length, with 49 characters
  // after the '@'.
  for (const char* text : {"", "@QM", "A B@QM", "A*@QM", "amq.gen-x@QM", "Q@QM@X", "Q@Q/M", "Q@Q M",
                           "Q@Q..M", "Q@0123456789012345678901234567890123456789012345678"}) {
    try {
      resolveQueueName(text, "QM");
      // This failure does not end the test, so the remaining names are still tried.
      ADD_FAILURE() << text << " was taken";
    } catch (const BrokerError& error) {
      EXPECT_EQ(error.returnCode(), PYLRC_INVALID_QNAME) << text;
      EXPECT_NE(std::string(error.what()).find(text), std::string::npos) << error.what();
    }
  }
}

// The name needs a TMP part and a last part of 24 hex digits in either case. The refused ones have
// STG instead, 23 digits, a 'Z' as the 24th, or no parts at all.
TEST(QueueNames, DynamicNamesAreTheCoresGeneratedOnes) {
  EXPECT_TRUE(isDynamicName("REPLY/TMP/DEMONODE/000012AB5F3C2A1B00010002"));
  EXPECT_TRUE(isDynamicName("R/TMP/N/abcdef0123456789ABCDEF01"));
  EXPECT_FALSE(isDynamicName("REPLY/STG/DEMONODE/000012AB5F3C2A1B00010002"));
  EXPECT_FALSE(isDynamicName("REPLY/TMP/DEMONODE/000012AB5F3C2A1B0001000"));
  EXPECT_FALSE(isDynamicName("REPLY/TMP/DEMONODE/000012AB5F3C2A1B0001000Z"));
  EXPECT_FALSE(isDynamicName("QSRV"));
}

}  // namespace
