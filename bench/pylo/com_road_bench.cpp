// A 1-KB request and its response through the COM server, a script-style
// client and business element each making their objects by ProgID once and
// filling them for every round trip (the response goes on the request's
// theme, which is what the client's get asks for), beside the same job through the object
// API directly (pylo/object_api_round_trip_1k, the floor). The server is
// registered in a store of the run's own.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "com/bstr.h"
#include "com/client.h"
#include "com/com_script.h"
#include "com/safearray.h"
#include "comparison.h"
#include "function_peer.h"

namespace {

using namespace pylo_bench;

// The result sits in a function-local static, so the registration runs once, at the first call,
// and later calls return that same answer, a failure included. The registry variable is set before
// registerServerByName runs, because the registration has to land in this run's folder.
bool registerServer() {
  static const bool registered = [] {
    char pattern[] = "/tmp/pylx-bench-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    setenv("ORVANE_QUVO_COM_REGISTRY", (folder + "/com-registry").c_str(), 1);
    std::string error;
    const bool done = com::registerServerByName("pylx", false, &error) == S_OK;
    if (!done) std::fprintf(stderr, "registering pylx: %s\n", error.c_str());
    return done;
  }();
  return registered;
}

// Builds a one-dimensional byte array with lower bound 0, so 1024 bytes become elements 0 to 1023.
// SafeArrayAccessData locks the array while the bytes are copied; the matching unaccess must
// follow, since a locked array can't be resized or destroyed.
com::Variant bytes(const void* data, int length) {
  com::Variant v;
  v.vt = VT_ARRAY | VT_UI1;
  v.parray = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(length));
  void* target = nullptr;
  SafeArrayAccessData(v.parray, &target);
  std::memcpy(target, data, static_cast<size_t>(length));
  SafeArrayUnaccessData(v.parray);
  return v;
}

com::Variant dispatchOf(const com::ComScript& script) {
  return com::Variant::ofDispatch(script.object());
}

// Runs on the thread that roundTrips starts. The response object is reused for each request, so
// its theme and data are overwritten every time, while format name and persistence are set once.
void comServer(bool& ready, bool& failed) {
  com::ComScript element = com::ComScript::create(u"Vela.VelaBusinessElement");
  com::ComScript options = com::ComScript::create(u"Vela.VelaGetOptions");
  com::ComScript response = com::ComScript::create(u"Vela.VelaBeResponse");
  failed = !element.valid() ||
           FAILED(element.call(u"Connect", {com::Variant::ofText(u"OmServer")})) ||
           FAILED(options.put(u"WaitInterval", com::Variant::ofI4(kWait)));
  response.put(u"FormatName", com::Variant::ofText(u"OMREQ"));
  response.put(u"Persistence", com::Variant::ofI4(0));
  // Stored even when the connect failed, because roundTrips spins on this flag and would otherwise
  // never go on. The release store also makes the value of failed written above visible to the
  // thread that sees ready as true.
  __atomic_store_n(&ready, true, __ATOMIC_RELEASE);
  while (!failed) {
    com::Variant got;
    // Success alone is not enough: the result must also hold a non-null object before it is
    // wrapped as the request.
    if (FAILED(element.call(u"Get", {dispatchOf(options)}, &got)) || got.vt != VT_DISPATCH ||
        !got.pdispVal) {
      failed = true;
      break;
    }
    com::ComScript request(got.pdispVal);
    com::Variant data, theme;
    // The data are text, as a script would read them.
    request.get(u"MsgBufferAsString", &data);
    request.get(u"Theme", &theme);
    const bool stop = com::bstrView(data.bstrVal) == u"stop";
    response.put(u"Theme", theme);
    // The text goes back as it was read, and its length must survive the conversion: the client
    // sends 1024 bytes and compares the response's length with 1024. The stop request is answered
    // and committed too, before the loop ends, since the client waits for that response as well.
    failed = FAILED(response.call(u"SetMsgBuffer", {data})) ||
             FAILED(element.call(u"Put", {dispatchOf(response)})) ||
             FAILED(element.call(u"CommitLocal", {}));
    if (stop) break;
  }
  if (failed) std::fprintf(stderr, "the COM server: 0x%08x\n", element.error().hr);
}

// Members are initialised in the order they are declared, so ready has to stay below the three
// objects its initialiser uses. The chain stops at the first call that fails, and what it sets
// holds for all later round trips.
struct ComClient {
  com::ComScript session = com::ComScript::create(u"Vela.VelaClient");
  com::ComScript request = com::ComScript::create(u"Vela.VelaClientRequest");
  com::ComScript options = com::ComScript::create(u"Vela.VelaGetOptions");
  bool ready = session.valid() &&
               SUCCEEDED(session.call(u"Connect", {com::Variant::ofText(u"OmClient")})) &&
               SUCCEEDED(request.put(u"ServiceName", com::Variant::ofText(u"OmService"))) &&
               SUCCEEDED(request.put(u"FormatName", com::Variant::ofText(u"OMREQ"))) &&
               SUCCEEDED(request.put(u"Persistence", com::Variant::ofI4(0))) &&
               SUCCEEDED(options.put(u"UseTheme", com::Variant::ofBool(true))) &&
               SUCCEEDED(options.put(u"WaitInterval", com::Variant::ofI4(kWait)));
  bool connected() const { return ready; }

  // The request's theme is read back only after its put and goes into the options, so that the
  // get, with UseTheme on, asks for the response to this very request. Any failing step ends the
  // trip at once with false.
  bool roundTrip(const void* data, int length) {
    com::Variant theme, got, received;
    if (FAILED(request.call(u"SetMsgBuffer", {bytes(data, length)})) ||
        FAILED(session.call(u"Put", {dispatchOf(request)})) ||
        FAILED(session.call(u"CommitLocal", {})) || FAILED(request.get(u"Theme", &theme)) ||
        FAILED(options.put(u"Theme", theme)) ||
        FAILED(session.call(u"Get", {dispatchOf(options)}, &got)) || got.vt != VT_DISPATCH ||
        !got.pdispVal)
      return false;
    com::ComScript response(got.pdispVal);
    // The last commit follows the get and is reached only when the length matches.
    return SUCCEEDED(response.get(u"MsgDataLength", &received)) && received.lVal == length &&
           SUCCEEDED(session.call(u"CommitLocal", {}));
  }
};

// Registration comes first because both the server thread and the client create their objects by
// ProgID; on failure the row is skipped before any thread starts.
void comRoad(benchmark::State& state) {
  if (!registerServer()) {
    state.SkipWithError("the server is not registered");
    return;
  }
  // The client is made inside a lambda because roundTrips calls it only after the server has
  // reported ready.
  roundTrips(
      state, comServer, [] { return ComClient{}; },
      [](ComClient& client, const void* data, int length) {
        return client.roundTrip(data, length);
      });
}

// The initialiser runs during static initialisation, which puts the row in place before main runs
// the benchmarks. Real time is measured because much of a trip is spent waiting for the server's
// thread, which the CPU time of the client's thread would leave out.
const bool kRegistered = [] {
  benchmark::RegisterBenchmark("pylo/com_road_round_trip_1k", comRoad)
      ->Unit(benchmark::kMicrosecond)
      ->UseRealTime();
  // Both names must match registered rows letter for letter; the second is registered by the
  // object API's benchmark.
  bench::addComparison("pylx: 1-KB request and response, COM road | object API",
                       "pylo/com_road_round_trip_1k", "pylo/object_api_round_trip_1k",
                       bench::Quantity::Time);
  return true;
}();

}  // namespace
