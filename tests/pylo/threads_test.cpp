// A client and a business element of one process on two threads, each
// session on the thread that connected it; the element hands a copy of its
// last request's id to the client's thread.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "pylo/pylo.h"
#include "session_environment.h"

namespace {

constexpr int kRequests = 20;

TEST(SessionThreads, AClientAndAnElementOnTwoThreads) {
  pylo_test::SessionEnvironment environment;
  std::atomic<bool> ready{false};
  std::atomic<bool> serverOk{false};
  std::mutex handed;
  VelaMsgId lastId;
  std::thread server([&] {
    VelaBusinessElement element("OmServer");
    ready = true;
    if (!element.isConnected()) return;
    for (int n = 0; n < kRequests; ++n) {
      VelaGetOptions options;
      options.setWaitInterval(pylo_test::kWaitMillis);
      std::unique_ptr<VelaBeRequest> request(element.get(options));
      if (!request) return;
      {
        // An id of its own goes to the other thread: the request's id is
        // bound to the request, which goes on this thread.
        const VelaMsgId copied(static_cast<const void*>(request->msgId()), VelaMsgId::kLength);
        const std::lock_guard<std::mutex> lock(handed);
        lastId = copied;
      }
      VelaBeResponse response(request.get());
      response.setFormatName(pylo_test::kFormat);
      response.setPersistence(Vela::NotPersistent);
      response.setMsgBuffer(request->msgBuffer(), request->msgDataLength());
      if (!element.put(response) || !element.commitLocal()) return;
    }
    serverOk = true;
  });
  while (!ready) std::this_thread::yield();
  VelaClient client("OmClient");
  ASSERT_TRUE(client.isConnected()) << client.error().errorText(Vela::Primary, Vela::Full);
  for (int n = 0; n < kRequests; ++n) {
    const std::string data = "thread request " + std::to_string(n);
    VelaClientRequest request("OmService", data.data(), static_cast<int>(data.size()));
    request.setFormatName(pylo_test::kFormat);
    request.setPersistence(Vela::NotPersistent);
    ASSERT_TRUE(client.put(request) && client.commitLocal());
    VelaGetOptions options(request);
    options.setWaitInterval(pylo_test::kWaitMillis);
    std::unique_ptr<VelaClientResponse> response(client.get(options));
    ASSERT_NE(response, nullptr) << client.error().errorText(Vela::Primary, Vela::Full);
    EXPECT_EQ(std::string(static_cast<const char*>(response->msgBuffer()),
                          static_cast<size_t>(response->msgDataLength())),
              data);
    ASSERT_TRUE(client.commitLocal());
    const std::lock_guard<std::mutex> lock(handed);
    const VelaMsgId seen(lastId);
    EXPECT_FALSE(seen == VelaMsgId());
  }
  server.join();
  EXPECT_TRUE(serverOk);
}

}  // namespace
