// The function API's side of the 1-KB round-trip benchmarks: the run's
// directory and queue-manager folder, the business element that answers
// every request with its own bytes, and a client's round trip. Shared by
// the object API's benchmark (pylo_bench) and the Java natives' one
// (pyljni_bench), which measure against it.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <thread>

#include "pyl/pyl.h"

namespace pylo_bench {

inline constexpr int kBytes = 1024;
inline constexpr int32_t kWait = 20000;
inline constexpr const char* kFormat = "OMREQ";
inline constexpr const char* kStop = "stop";

// The directory and a queue-manager folder of this run (once a process).
void setUpEnvironment();
// The calling thread's last failure, for the run's output.
void reportLastError(const char* who);
// Answers requests with their own bytes until the stop request; ready is
// set once connected, failed when a call failed.
void functionServer(bool& ready, bool& failed);
// One request and its response; false when a call failed.
bool functionRoundTrip(HPYL client, const void* data, int32_t length);
// A request on no connection, refused, and its error read with both
// texts, as a caller that shows it does; false when it was not refused.
bool functionRefusedPut(const void* data, int32_t length);

struct FunctionClient {
  HPYL handle = 0;
  FunctionClient();
  FunctionClient(FunctionClient&& other) noexcept : handle(other.handle) { other.handle = 0; }
  FunctionClient(const FunctionClient&) = delete;
  FunctionClient& operator=(const FunctionClient&) = delete;
  ~FunctionClient();
  bool connected() const { return handle != 0; }
};

// The rows: a server thread, a client connected on the benchmark's
// thread, one round trip per iteration and the stop request at the end.
template <class Server, class Connect, class RoundTrip>
void roundTrips(benchmark::State& state, Server server, Connect connect, RoundTrip roundTrip) {
  setUpEnvironment();
  bool ready = false;
  bool serverFailed = false;
  std::thread serving([&] { server(ready, serverFailed); });
  while (!__atomic_load_n(&ready, __ATOMIC_ACQUIRE)) std::this_thread::yield();
  auto client = connect();
  const std::string data(kBytes, 'r');
  bool ok = !serverFailed && client.connected();
  for (auto _ : state) {
    if (ok && !roundTrip(client, data.data(), kBytes)) ok = false;
  }
  if (!ok) reportLastError("the client");
  if (!ok || serverFailed) state.SkipWithError("a call failed");
  roundTrip(client, kStop, 4);
  serving.join();
}

}  // namespace pylo_bench
