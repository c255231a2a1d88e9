// Connections set up and torn down on several threads while another thread
// sends: every set-up initialises the process's exits again, and no lookup
// of another thread may see a half-initialised exit.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "pylxtra/pyl_error_codes.h"
#include "road/tests/message_road_fixture.h"

namespace pyl::test {
namespace {

constexpr int kChurners = 4;
constexpr int kMessages = 40;

class MessageRoadConcurrency : public MessageRoadTest {};

TEST_F(MessageRoadConcurrency, SendsSucceedWhileOtherThreadsOpenAndCloseConnections) {
  std::atomic<bool> sending{true};
  std::atomic<int> failedOpens{0};
  std::vector<std::thread> churners;
  for (int i = 0; i < kChurners; ++i) {
    churners.emplace_back([&, i] {
      const char* name = i % 2 ? "PLAINSERVER" : "ACLIENT";
      const int32_t type = i % 2 ? PYL_ELEMENT_SERVER : PYL_ELEMENT_CLIENT;
      while (sending) {
        const HPYL handle = openElement(type, name);
        if (!handle) ++failedOpens;
        closeElement(handle);
      }
    });
  }
  int sent = 0;
  std::thread sender([&] {
    const HPYL client = openElement(PYL_ELEMENT_CLIENT, "PLAINCLIENT");
    for (int i = 0; client && i < kMessages; ++i) {
      RoadMessage request;
      request.data = "ping " + std::to_string(i);
      const int32_t result = send(client, newTheme(client), "PLAIN", request);
      EXPECT_EQ(result, 1) << "message " << i << " rc " << mainError().returnCode;
      sent += result;
    }
    closeElement(client);
    sending = false;
  });
  sender.join();
  for (std::thread& churner : churners) churner.join();
  EXPECT_EQ(failedOpens, 0);

  // Drains the queue so that later tests find it empty.
  const HPYL server = openElement(PYL_ELEMENT_SERVER, "PLAINSERVER");
  ASSERT_NE(server, 0u);
  for (int i = 0; i < sent; ++i) {
    RoadMessage got;
    EXPECT_EQ(receive(server, newTheme(server), got, 4096), 1) << mainError().returnCode;
  }
  closeElement(server);
}

}  // namespace
}  // namespace pyl::test
