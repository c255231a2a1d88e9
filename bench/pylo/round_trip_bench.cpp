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
#include "pyl/pyl.h"
#include "pylo/pylo.h"

namespace {

constexpr int kBytes = 1024;
constexpr int32_t kWait = 20000;
constexpr const char* kFormat = "OMREQ";
constexpr const char* kStop = "stop";

// The directory and a queue-manager folder of this run.
void setUpEnvironment() {
  static bool done = false;
  if (done) return;
  done = true;
  char pattern[] = "/tmp/pylo-bench-XXXXXX";
  const std::string home = mkdtemp(pattern);
  std::filesystem::create_directories(home + "/etc");
  std::filesystem::create_directories(home + "/ffdc");
  std::filesystem::copy_file(BENCH_PYLO_LDIF, home + "/etc/pylo.ldif");
  setenv("ORVANE_QUVO_HOME", home.c_str(), 1);
  setenv("ORVANE_QUVO_LIBPATH", BENCH_LIBRARY_PATH, 0);
  setenv("PYLDIR", ("file://" + home + "/etc/pylo.ldif/cn=context,o=demo").c_str(), 1);
  setenv("PYLDIREXITS", "pylldap", 1);
  setenv("PYLNODENAME", "OMNODE", 1);
  setenv("PYLMQS_QMGRDIR", home.c_str(), 1);
  setenv("PYLFAILURETRACEDIR", (home + "/ffdc").c_str(), 1);
  setenv("NLS1_LOCALEDIR", "/usr/share/locale", 0);
}

// The calling thread's last failure, for the run's output.
void reportLastError(const char* who) {
  PYLERROR error{};
  pylGetLastError(&error);
  char text[512] = {};
  uint32_t size = sizeof text;
  pylFormatError(&error.Main, VELA_ERROR_ERROR_FULL, text, &size);
  std::fprintf(stderr, "%s: %s\n", who, text);
}

// ---- the function API

PYLMSG message() {
  PYLMSG m{};
  m.Signature = PYLMSG_SIGNATURE;
  m.Version = PYLMSG_VERSION_3;
  m.Priority = m.Feedback = m.Expiry = m.CodePage = m.Encoding = PYL_FROM_PROFILE;
  m.Persistence = 0;
  m.Format = PYLFMT_BY_NAME;
  m.BackoutCount = -1;
  std::strcpy(m.FormatName, kFormat);
  return m;
}

PYLGETOPT getOptions(uint32_t bits) {
  PYLGETOPT options{};
  options.Signature = PYLGETOPT_SIGNATURE;
  options.Version = 3;
  options.ReceiveOptions = bits | PYLGOPT_WAIT | PYLGOPT_AUTOALLOC;
  options.WaitLen = kWait;
  return options;
}

PYLPUTOPT putOptions() {
  PYLPUTOPT options{};
  options.Signature = PYLPUTOPT_SIGNATURE;
  options.Version = 3;
  return options;
}

PYLSYNC syncRecord(int32_t type) {
  PYLSYNC sync{};
  sync.Signature = PYLSYNC_SIGNATURE;
  sync.Version = 1;
  sync.Type = type;
  return sync;
}

PYLSYNC localSync() { return syncRecord(PYLSYNC_LOCAL); }

void setData(PYLMSG& m, const void* data, int32_t length) {
  m.MsgLen = length;
  m.MsgBuffer = PYLBUFFER{0, static_cast<uint32_t>(length), const_cast<void*>(data)};
}

// Answers requests with their own bytes until the stop request.
void functionServer(bool& ready, bool& failed) {
  PYLAPPDEF def{};
  def.Signature = PYLAPPDEF_SIGNATURE;
  def.Version = 3;
  std::strcpy(def.Name, "OmServer");
  HPYL server = 0;
  failed = !pylServerInitialize(&def, &server);
  __atomic_store_n(&ready, true, __ATOMIC_RELEASE);
  PYLSYNC sync = localSync();
  while (!failed) {
    PYLMSG request = message();
    PYLGETOPT options = getOptions(PYLGOPT_ANYTHEME);
    PYLSYNC getSync = syncRecord(PYL_FROM_PROFILE);
    HTHEME theme = 0;
    if (!pylGetRequest(server, &request, &options, &getSync, &theme)) {
      failed = true;
      break;
    }
    const bool stop = request.MsgLen == 4 && std::memcmp(request.MsgBuffer.pBuffer, kStop, 4) == 0;
    PYLMSG response = message();
    setData(response, request.MsgBuffer.pBuffer, request.MsgLen);
    PYLPUTOPT put = putOptions();
    PYLSYNC putSync = syncRecord(PYL_FROM_PROFILE);
    failed =
        !pylPutResponse(server, &response, &put, &putSync, &theme) || !pylCommit(server, &sync);
    pylFreeBuffer(server, &request.MsgBuffer);
    pylFreeBuffer(server, &request.TagBuffer);
    if (stop) break;
  }
  if (failed) reportLastError("the server");
  pylTerminate(&server);
}

// One request and its response; false when a call failed.
bool functionRoundTrip(HPYL client, const void* data, int32_t length) {
  PYLSERVICE service{};
  service.Signature = PYLSERVICE_SIGNATURE;
  service.Version = 1;
  std::strcpy(service.ServiceName, "OmService");
  PYLMSG request = message();
  setData(request, data, length);
  PYLSYNC sync = localSync();
  PYLPUTOPT put = putOptions();
  PYLSYNC putSync = syncRecord(PYL_FROM_PROFILE);
  HTHEME theme = 0;
  if (!pylPutRequest(client, &service, &request, &put, &putSync, &theme) ||
      !pylCommit(client, &sync))
    return false;
  PYLMSG response = message();
  PYLGETOPT options = getOptions(PYLGOPT_USETHEME);
  PYLSYNC getSync = syncRecord(PYL_FROM_PROFILE);
  if (!pylGetResponse(client, &response, &options, &getSync, &theme)) return false;
  const bool same = response.MsgLen == length;
  pylFreeBuffer(client, &response.MsgBuffer);
  pylFreeBuffer(client, &response.TagBuffer);
  return same && pylCommit(client, &sync);
}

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

struct FunctionClient {
  HPYL handle = 0;
  FunctionClient() = default;
  FunctionClient(FunctionClient&& other) noexcept : handle(other.handle) { other.handle = 0; }
  FunctionClient(const FunctionClient&) = delete;
  FunctionClient& operator=(const FunctionClient&) = delete;
  ~FunctionClient() {
    if (handle) pylTerminate(&handle);
  }
  bool connected() const { return handle != 0; }
};

void functionApi(benchmark::State& state) {
  roundTrips(
      state, functionServer,
      [] {
        FunctionClient client;
        PYLAPPDEF def{};
        def.Signature = PYLAPPDEF_SIGNATURE;
        def.Version = 3;
        std::strcpy(def.Name, "OmClient");
        if (!pylClientInitialize(&def, &client.handle)) client.handle = 0;
        return client;
      },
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
