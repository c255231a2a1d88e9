// The far side of the role threads' exchange tests, in a process of its
// own: "client N" sends N requests to the connector's server and waits for
// one response to each (matched by the correlation id, which is the
// request's message id); "server N" answers N requests of the connector's
// client, with "rising" each answer one priority above the one before.
// Prints what it saw; status 0 when every one was answered once.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "common/default_message.h"
#include "pyl/pyl.h"

namespace {

using yixfwk::defaultMessage;

constexpr auto kPatience = std::chrono::seconds(120);

PYLSYNC localSync() {
  PYLSYNC sync{};
  sync.Signature = PYLSYNC_SIGNATURE;
  sync.Version = 1;
  sync.Type = PYLSYNC_LOCAL;
  return sync;
}

PYLGETOPT getOptions(uint32_t bits) {
  PYLGETOPT options{};
  options.Signature = PYLGETOPT_SIGNATURE;
  options.Version = 3;
  options.ReceiveOptions = bits | PYLGOPT_AUTOALLOC | PYLGOPT_WAIT;
  options.WaitLen = 200;
  return options;
}

HPYL connect(const char* element, bool server) {
  PYLAPPDEF def{};
  def.Signature = PYLAPPDEF_SIGNATURE;
  def.Version = 3;
  std::snprintf(def.Name, sizeof def.Name, "%s", element);
  HPYL handle = 0;
  const int32_t ok =
      server ? pylServerInitialize(&def, &handle) : pylClientInitialize(&def, &handle);
  return ok ? handle : 0;
}

void closeTheme(HPYL handle, HTHEME theme) {
  PYLHANDLE closing = theme;
  if (theme) pylCloseHandle(handle, &closing);
}

void freeBuffers(HPYL handle, PYLMSG_3& message) {
  if (message.MsgBuffer.pBuffer) pylFreeBuffer(handle, &message.MsgBuffer);
  if (message.TagBuffer.pBuffer) pylFreeBuffer(handle, &message.TagBuffer);
}

bool expired(std::chrono::steady_clock::time_point start) {
  return std::chrono::steady_clock::now() - start > kPatience;
}

int runClient(HPYL handle, int count, const char* service) {
  PYLSYNC sync = localSync();
  std::map<std::string, int> answered;
  for (int i = 0; i < count; ++i) {
    PYLSERVICE target{};
    target.Signature = PYLSERVICE_SIGNATURE;
    target.Version = 1;
    std::snprintf(target.ServiceName, sizeof target.ServiceName, "%s", service);
    std::string data = "request " + std::to_string(i);
    PYLMSG_3 request = defaultMessage();
    request.MsgLen = static_cast<int32_t>(data.size());
    request.MsgBuffer = PYLBUFFER{0, static_cast<uint32_t>(data.size()), data.data()};
    HTHEME theme = 0;
    if (!pylPutRequest(handle, &target, &request, nullptr, &sync, &theme)) return 2;
    closeTheme(handle, theme);
    answered[std::string(reinterpret_cast<char*>(request.MsgId), PYL_ID_SIZE)] = 0;
  }
  if (!pylCommit(handle, &sync)) return 2;
  int matched = 0, strays = 0, twice = 0;
  const auto start = std::chrono::steady_clock::now();
  while (matched < count && !expired(start)) {
    PYLMSG_3 response = defaultMessage();
    PYLGETOPT options = getOptions(PYLGOPT_ANYTHEME);
    HTHEME theme = 0;
    if (!pylGetResponse(handle, &response, &options, &sync, &theme)) continue;
    auto found =
        answered.find(std::string(reinterpret_cast<char*>(response.CorrelId), PYL_ID_SIZE));
    if (found == answered.end())
      ++strays;
    else if (found->second++ == 0)
      ++matched;
    else
      ++twice;
    freeBuffers(handle, response);
    closeTheme(handle, theme);
    pylCommit(handle, &sync);
  }
  std::printf("answered %d of %d, twice %d, strays %d\n", matched, count, twice, strays);
  return matched == count && twice == 0 && strays == 0 ? 0 : 1;
}

int runServer(HPYL handle, int count, bool rising) {
  PYLSYNC sync = localSync();
  int served = 0;
  const auto start = std::chrono::steady_clock::now();
  while (served < count && !expired(start)) {
    PYLMSG_3 request = defaultMessage();
    PYLGETOPT options = getOptions(PYLGOPT_ALLOWNATIVE);
    HTHEME theme = 0;
    if (!pylGetRequest(handle, &request, &options, &sync, &theme)) continue;
    std::string answer = "re:";
    if (request.MsgBuffer.pBuffer)
      answer.append(static_cast<const char*>(request.MsgBuffer.pBuffer), request.MsgLen);
    freeBuffers(handle, request);
    PYLMSG_3 response = defaultMessage();
    response.MsgLen = static_cast<int32_t>(answer.size());
    response.MsgBuffer = PYLBUFFER{0, static_cast<uint32_t>(answer.size()), answer.data()};
    if (rising) response.Priority = std::min(served, 9);
    if (!pylPutResponse(handle, &response, nullptr, &sync, &theme)) closeTheme(handle, theme);
    pylCommit(handle, &sync);
    ++served;
  }
  std::printf("served %d of %d\n", served, count);
  return served == count ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const bool rising = argc == 5 && std::strcmp(argv[4], "rising") == 0;
  if (argc != 4 && !rising) {
    std::fprintf(stderr, "usage: role_peer client|server count element [rising]\n");
    return 2;
  }
  const bool client = std::strcmp(argv[1], "client") == 0;
  const int count = std::atoi(argv[2]);
  HPYL handle = connect(argv[3], !client);
  if (!handle) {
    std::printf("cannot connect %s\n", argv[3]);
    return 2;
  }
  std::printf("connected\n");
  std::fflush(stdout);
  const int rc = client ? runClient(handle, count, "YIXRLSVC") : runServer(handle, count, rising);
  pylTerminate(&handle);
  return rc;
}
