/*
 * Carries a request and its response through the C function API, as the floor other benchmarks are
 * measured against. The environment is prepared first; then a server loop on its own thread echoes
 * requests while a client puts, commits, gets and commits. Small builders fill the API's records
 * afresh for each call, and a theme handle ties a response to its request. One further routine
 * provokes a refused put and formats its error.
 */
#include "function_peer.h"

#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace pylo_bench {

// roundTrips calls this before it starts the server thread; that order matters, since setenv must
// not run while another thread may be reading the environment. Later calls return at once and keep
// the first folder.
void setUpEnvironment() {
  static bool done = false;
  if (done) return;
  done = true;
  char pattern[] = "/tmp/pylo-bench-XXXXXX";
  const std::string home = mkdtemp(pattern);
  // The folder has to exist before the copy below, as copy_file does not create parent
  // directories.
  std::filesystem::create_directories(home + "/etc");
  std::filesystem::create_directories(home + "/ffdc");
  std::filesystem::copy_file(BENCH_PYLO_LDIF, home + "/etc/pylo.ldif");
  setenv("ORVANE_QUVO_HOME", home.c_str(), 1);
  // The final 0 keeps a value the caller has already set, as for the locale directory below; the
  // settings with 1 are replaced.
  setenv("ORVANE_QUVO_LIBPATH", BENCH_LIBRARY_PATH, 0);
  setenv("PYLDIR", ("file://" + home + "/etc/pylo.ldif/cn=context,o=demo").c_str(), 1);
  setenv("PYLDIREXITS", "pylldap", 1);
  setenv("PYLNODENAME", "OMNODE", 1);
  setenv("PYLMQS_QMGRDIR", home.c_str(), 1);
  setenv("PYLFAILURETRACEDIR", (home + "/ffdc").c_str(), 1);
  setenv("NLS1_LOCALEDIR", "/usr/share/locale", 0);
}

// Must be called on the thread whose call failed. The size goes in by pointer as the capacity of
// the text, 512 here.
void reportLastError(const char* who) {
  PYLERROR error{};
  pylGetLastError(&error);
  char text[512] = {};
  uint32_t size = sizeof text;
  pylFormatError(&error.Main, VELA_ERROR_ERROR_FULL, text, &size);
  std::fprintf(stderr, "%s: %s\n", who, text);
}

namespace {

// ---- the function API

PYLMSG message() {
  // Zeroes the record, then leaves priority, feedback, expiry, code page and encoding to the
  // profile. A get needs a fresh one each time, so that no buffer from an earlier message is
  // carried over.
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

// The caller's bits say which theme to accept. Autoalloc is always added, so callers pass no
// buffer of their own and must release the message and tag buffers with pylFreeBuffer.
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

// Gets and puts pass the type that defers to the profile, while commits use the local type.
PYLSYNC syncRecord(int32_t type) {
  PYLSYNC sync{};
  sync.Signature = PYLSYNC_SIGNATURE;
  sync.Version = 1;
  sync.Type = type;
  return sync;
}

PYLSYNC localSync() { return syncRecord(PYLSYNC_LOCAL); }

// Nothing is copied: the record points at the caller's bytes, which must stay alive until the put
// has returned. The cast only fits the field's non-const type.
void setData(PYLMSG& m, const void* data, int32_t length) {
  m.MsgLen = length;
  m.MsgBuffer = PYLBUFFER{0, static_cast<uint32_t>(length), const_cast<void*>(data)};
}

// The request of the data to the service.
bool putRequest(HPYL client, const void* data, int32_t length, HTHEME& theme) {
  PYLSERVICE service{};
  service.Signature = PYLSERVICE_SIGNATURE;
  service.Version = 1;
  std::strcpy(service.ServiceName, "OmService");
  PYLMSG request = message();
  setData(request, data, length);
  PYLPUTOPT put = putOptions();
  PYLSYNC putSync = syncRecord(PYL_FROM_PROFILE);
  return pylPutRequest(client, &service, &request, &put, &putSync, &theme) != 0;
}

}  // namespace

// Sets ready even if the connection failed, so that the waiting thread can go on and see failed.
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
    // The length is tested first, so memcmp never reads past a shorter message, and a 1024-byte
    // request is ruled out without a comparison.
    const bool stop = request.MsgLen == 4 && std::memcmp(request.MsgBuffer.pBuffer, kStop, 4) == 0;
    PYLMSG response = message();
    // The response borrows the request's buffer, so that buffer may be freed only after the put
    // below.
    setData(response, request.MsgBuffer.pBuffer, request.MsgLen);
    PYLPUTOPT put = putOptions();
    PYLSYNC putSync = syncRecord(PYL_FROM_PROFILE);
    failed =
        !pylPutResponse(server, &response, &put, &putSync, &theme) || !pylCommit(server, &sync);
    pylFreeBuffer(server, &request.MsgBuffer);
    pylFreeBuffer(server, &request.TagBuffer);
    if (stop) break;
  }
  // Reported before the connection is ended, while the failed call's error is still the last one.
  if (failed) reportLastError("the server");
  pylTerminate(&server);
}

// The theme filled in by the put selects the response in the get. The length is compared before
// the buffers are freed, and they are freed whether or not it matches.
bool functionRoundTrip(HPYL client, const void* data, int32_t length) {
  PYLSYNC sync = localSync();
  HTHEME theme = 0;
  if (!putRequest(client, data, length, theme) || !pylCommit(client, &sync)) return false;
  PYLMSG response = message();
  PYLGETOPT options = getOptions(PYLGOPT_USETHEME);
  PYLSYNC getSync = syncRecord(PYL_FROM_PROFILE);
  if (!pylGetResponse(client, &response, &options, &getSync, &theme)) return false;
  const bool same = response.MsgLen == length;
  pylFreeBuffer(client, &response.MsgBuffer);
  pylFreeBuffer(client, &response.TagBuffer);
  return same && pylCommit(client, &sync);
}

// Handle 0 stands for no connection, so a put that succeeds counts as failure here.
bool functionRefusedPut(const void* data, int32_t length) {
  HTHEME theme = 0;
  if (putRequest(0, data, length, theme)) return false;
  PYLERROR error{};
  if (!pylGetLastError(&error)) return false;
  for (uint32_t format : {VELA_ERROR_ERROR_FULL, VELA_ERROR_ERROR_COMPACT}) {
    char text[1024] = {};
    // Set anew for each format, because the call receives it by pointer.
    uint32_t size = sizeof text;
    pylFormatError(&error.Main, format, text, &size);
    benchmark::DoNotOptimize(text);
  }
  return error.Main.ReturnCode != 0;
}

FunctionClient::FunctionClient() {
  PYLAPPDEF def{};
  def.Signature = PYLAPPDEF_SIGNATURE;
  def.Version = 3;
  std::strcpy(def.Name, "OmClient");
  // A zero handle makes connected() false and tells the destructor there is nothing to end.
  if (!pylClientInitialize(&def, &handle)) handle = 0;
}

// A moved-from client holds 0, so each connection is terminated once.
FunctionClient::~FunctionClient() {
  if (handle) pylTerminate(&handle);
}

}  // namespace pylo_bench
