// Storage queues that never opened: on a session without a connection, and
// the default storable factory.
#include <gtest/gtest.h>

#include <string>

#include "pylo/pylo.h"

namespace {

TEST(UnopenedStorageQueue, OpenOnAnUnconnectedSessionFailsWithNotConnected) {
  VelaClient client;
  VelaStorageQueue queue(client, "KEPT");
  EXPECT_FALSE(queue.isOpen());
  ASSERT_TRUE(client.anyError());
  EXPECT_EQ(client.error().returnCode(Vela::Primary), PYLORC_NOT_CONNECTED);
  EXPECT_EQ(client.error().operationType(Vela::Primary), VELA_ERROR_OP_PYL_OM);
  VelaBusinessElement element;
  EXPECT_FALSE(queue.open(element, "KEPT", VELA_STQ_OPEN_OUTPUT | VELA_STQ_OPEN_INPUT));
  EXPECT_EQ(element.error().returnCode(Vela::Primary), PYLORC_NOT_CONNECTED);
}

TEST(UnopenedStorageQueue, AQueueThatNeverHadASessionRecordsNothing) {
  VelaClient client;
  VelaStorageQueue queue(client, "KEPT");
  client.resetError();
  VelaStorable storable("abc", 3);
  EXPECT_FALSE(queue.store(storable));
  EXPECT_EQ(queue.retrieve(), nullptr);
  char buffer[8];
  int length = sizeof buffer;
  EXPECT_EQ(queue.retrieve(VelaRetrieveOptions(), buffer, length), nullptr);
  EXPECT_FALSE(client.anyError());
  // Closing what is not open succeeds, as often as asked.
  EXPECT_TRUE(queue.close());
  EXPECT_TRUE(queue.close());
}

TEST(UnopenedStorageQueue, TypeScheme) {
  VelaClient client;
  VelaStorageQueue queue(client, "KEPT");
  EXPECT_STREQ(queue.typeId(), "VelaStorageQueue");
  EXPECT_STREQ(VelaStorageQueue::classTypeId(), "VelaStorageQueue");
  EXPECT_NE(queue.castTo("VelaStorageQueue"), nullptr);
  EXPECT_EQ(queue.castTo("VelaClient"), nullptr);
  VelaTraceStream stream;
  queue.trace(stream);
  EXPECT_NE(std::string(stream.str()).find("m_handle=0; m_context="), std::string::npos)
      << stream.str();
}

}  // namespace
