// A 1-KB request and its response through VelaClient and
// VelaBusinessElement beside the same job through the function API, on the
// same embedded queue manager and LDIF directory. The business element runs
// on a thread of its own (a connection belongs to its thread); each
// iteration is one put, commit, get and commit on each side. The function
// API's peer hands the core the same records the classes fill (put options
// with an options word of 0, sync records of type "from the profile"), so
// the rows differ only by what the classes themselves cost.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "comparison.h"
#include "function_peer.h"
#include "pyl/pyl.h"
#include "pylo/pylo.h"

namespace {

using namespace pylo_bench;

// ---- the object API

void objectServer(bool& ready, bool& failed) {
  VelaBusinessElement element("OmServer");
  failed = !element.isConnected();
  __atomic_store_n(&ready, true, __ATOMIC_RELEASE);
  while (!failed) {
    VelaGetOptions options;
    options.setWaitInterval(kWait);
    VelaBeRequest* request = element.get(options);
    if (!request) {
      failed = true;
      break;
    }
    const bool stop =
        request->msgDataLength() == 4 && std::memcmp(request->msgBuffer(), kStop, 4) == 0;
    VelaBeResponse response(request);
    response.setFormatName(kFormat);
    response.setPersistence(Vela::NotPersistent);
    response.setMsgBuffer(request->msgBuffer(), request->msgDataLength());
    failed = !element.put(response) || !element.commitLocal();
    delete request;
    if (stop) break;
  }
  if (failed) reportLastError("the server");
}

bool objectRoundTrip(VelaClient& client, const void* data, int length) {
  VelaClientRequest request("OmService", data, length);
  request.setFormatName(kFormat);
  request.setPersistence(Vela::NotPersistent);
  if (!client.put(request) || !client.commitLocal()) return false;
  VelaGetOptions options(request);
  options.setWaitInterval(kWait);
  VelaClientResponse* response = client.get(options);
  const bool same = response && response->msgDataLength() == length;
  delete response;
  return same && client.commitLocal();
}

// ---- the rows

void functionApi(benchmark::State& state) {
  roundTrips(
      state, functionServer, [] { return FunctionClient{}; },
      [](FunctionClient& client, const void* data, int length) {
        return functionRoundTrip(client.handle, data, length);
      });
}

struct ObjectClient {
  std::unique_ptr<VelaClient> session = std::make_unique<VelaClient>("OmClient");
  bool connected() const { return session->isConnected(); }
};

void objectApi(benchmark::State& state) {
  roundTrips(
      state, objectServer, [] { return ObjectClient{}; },
      [](ObjectClient& client, const void* data, int length) {
        return objectRoundTrip(*client.session, data, length);
      });
}

const bool kRegistered = [] {
  benchmark::RegisterBenchmark("pylo/function_api_round_trip_1k", functionApi)
      ->Unit(benchmark::kMicrosecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("pylo/object_api_round_trip_1k", objectApi)
      ->Unit(benchmark::kMicrosecond)
      ->UseRealTime();
  bench::addComparison("pylo: 1-KB request and response, object API | function API",
                       "pylo/object_api_round_trip_1k", "pylo/function_api_round_trip_1k",
                       bench::Quantity::Time);
  return true;
}();

}  // namespace
