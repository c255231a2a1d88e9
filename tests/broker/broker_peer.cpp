// A client or a server of the messaging function API over the broker exit,
// run as its own process by the broker tests:
//   broker_peer client <element> <count> [persistent] [exclusive] [retry] [anytheme]
//                      [rollback-end]
//   broker_peer server <count> [persistent] [retry] [notify] [step...]
//   broker_peer select-shared
//   broker_peer put-fields <element> <Field=value>...
// A client sends <count> requests of the sample service and checks each
// response; it prints "answered <n>" as it goes. With "anytheme" it takes
// the next response on any theme instead of selecting it by the request's. A server answers <count>
// requests (0: until SIGTERM). With "retry" a call that fails because the
// broker is unreachable (47) is counted and made again; at the end the
// peer prints how many such failures it saw ("down <n>"). With "notify" the
// server sends a notification ahead of each response. With "rollback-end"
// the client rolls the get of each response back, so the responses are
// left on its reply queue when it ends.
// Server step, done before serving: "die-before-commit" (get, put the
// response, print what it got and SIGKILL itself), "print-fields" (get one
// request, print its data and the fields it arrived with, commit). A
// put-fields client puts one request for each setting, the message field
// (Expiry, Priority, Persistence) set to its value. "select-shared" is a
// server whose get with selection by correlation identifier on its shared
// request queue must be refused.
// Exit status 0 when every step behaved.
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "pyl/pyl.h"
#include "pyl_test/message_field_settings.h"

namespace {

constexpr int32_t kWaitMillis = 2000;
constexpr uint32_t kCorrelIdNotSupported = 145;
constexpr auto kGiveUp = std::chrono::seconds(240);

volatile sig_atomic_t stopping = 0;
bool persistent = false;
bool retrying = false;
bool anyTheme = false;
bool notifying = false;
bool rollbackEnd = false;
int down = 0;

std::string lastErrorText() {
  PYLERROR error{};
  char text[1024] = {};
  uint32_t size = sizeof text;
  pylGetLastError(&error);
  pylFormatError(&error.Main, VELA_ERROR_ERROR_FULL, text, &size);
  return text;
}

uint32_t lastReturnCode() {
  PYLERROR error{};
  pylGetLastError(&error);
  return error.Main.ReturnCode;
}

bool fail(const std::string& step) {
  std::fprintf(stderr, "[%d] %s failed (%u): %s\n", getpid(), step.c_str(), lastReturnCode(),
               lastErrorText().c_str());
  return false;
}

// A failure that a retrying peer survives: the broker was unreachable.
bool brokerDown() {
  if (!retrying || lastReturnCode() != PYLRC_TRANSPORT_UNAVAILABLE) return false;
  ++down;
  std::printf("down: %s\n", lastErrorText().c_str());
  std::fflush(stdout);
  timespec pause{0, 50'000'000};  // the broker is restarting: try again soon
  nanosleep(&pause, nullptr);
  return true;
}

PYLAPPDEF appDef(const char* name, uint32_t options) {
  PYLAPPDEF def{};
  def.Signature = PYLAPPDEF_SIGNATURE;
  def.Version = 3;
  def.Options = options;
  std::snprintf(def.Name, sizeof def.Name, "%s", name);
  return def;
}

PYLMSG message() {
  PYLMSG m{};
  m.Signature = PYLMSG_SIGNATURE;
  m.Version = PYLMSG_VERSION_3;
  m.Priority = PYL_FROM_PROFILE;
  m.Persistence = persistent ? 1 : 0;
  m.Format = PYLFMT_BY_NAME;
  m.Feedback = PYL_FROM_PROFILE;
  m.Expiry = PYL_FROM_PROFILE;
  m.CodePage = PYL_FROM_PROFILE;
  m.Encoding = PYL_FROM_PROFILE;
  std::strcpy(m.FormatName, "DEMOREQ");
  return m;
}

void setData(PYLMSG& m, const std::string& data) {
  m.MsgLen = static_cast<int32_t>(data.size());
  m.MsgBuffer.BufLen = static_cast<uint32_t>(data.size());
  m.MsgBuffer.pBuffer = const_cast<char*>(data.data());
}

PYLGETOPT getOptions(uint32_t bits) {
  PYLGETOPT options{};
  options.Signature = PYLGETOPT_SIGNATURE;
  options.Version = 3;
  options.ReceiveOptions = bits | PYLGOPT_WAIT | PYLGOPT_AUTOALLOC;
  options.WaitLen = kWaitMillis;
  return options;
}

PYLSYNC syncRecord() {
  PYLSYNC sync{};
  sync.Signature = PYLSYNC_SIGNATURE;
  sync.Version = 1;
  sync.Type = PYLSYNC_LOCAL;
  return sync;
}

std::string takeData(HPYL handle, PYLMSG& m) {
  std::string data(static_cast<const char*>(m.MsgBuffer.pBuffer), m.MsgLen > 0 ? m.MsgLen : 0);
  pylFreeBuffer(handle, &m.MsgBuffer);
  pylFreeBuffer(handle, &m.TagBuffer);
  return data;
}

bool commit(HPYL handle) {
  PYLSYNC sync = syncRecord();
  return pylCommit(handle, &sync) != 0;
}

void rollback(HPYL handle) {
  PYLSYNC sync = syncRecord();
  pylRollback(handle, &sync);
}

bool pastDeadline(std::chrono::steady_clock::time_point start) {
  return std::chrono::steady_clock::now() - start > kGiveUp;
}

// Gets a request; false with `data` empty when none came within the wait.
bool getRequest(HPYL server, std::string& data, HTHEME& theme, uint32_t bits = 0) {
  PYLMSG request = message();
  PYLGETOPT options = getOptions(bits);
  data.clear();
  if (!pylGetRequest(server, &request, &options, nullptr, &theme)) return false;
  data = takeData(server, request);
  return true;
}

bool putResponse(HPYL server, const std::string& request, HTHEME& theme) {
  if (notifying) {
    const std::string notice = "notice:" + request;
    PYLMSG notification = message();
    setData(notification, notice);
    PYLPUTOPT options{};
    options.Signature = PYLPUTOPT_SIGNATURE;
    options.Version = 1;
    options.Options = PYLPOPT_NOTIFY | PYLPOPT_USETHEME | PYLPOPT_RETAINTHEME;
    if (!pylPutResponse(server, &notification, &options, nullptr, &theme)) return false;
  }
  const std::string answer = "echo:" + request;
  PYLMSG response = message();
  setData(response, answer);
  return pylPutResponse(server, &response, nullptr, nullptr, &theme) != 0;
}

bool serverStep(HPYL server, const std::string& step) {
  std::string data;
  HTHEME theme = 0;
  if (step == "die-before-commit") {
    // The client's request may come long after this server is up (a busy
    // machine starts the client late): each get waits only so long.
    const auto start = std::chrono::steady_clock::now();
    bool got = false;
    while (!(got = getRequest(server, data, theme)) && lastReturnCode() == PYLRC_NO_MSG_AVAILABLE &&
           !pastDeadline(start)) {
    }
    if (!got || !putResponse(server, data, theme)) return fail("die-before-commit");
    std::printf("got %s\n", data.c_str());
    std::fflush(stdout);
    kill(getpid(), SIGKILL);
  }
  if (step == "print-fields") {
    const auto start = std::chrono::steady_clock::now();
    PYLMSG request = message();
    PYLGETOPT options = getOptions(0);
    while (!pylGetRequest(server, &request, &options, nullptr, &theme)) {
      if (lastReturnCode() != PYLRC_NO_MSG_AVAILABLE || pastDeadline(start))
        return fail("print-fields");
      request = message();
    }
    pyl_test::printArrivedFields(takeData(server, request), request);
    return commit(server) || fail("commit of the fields get");
  }
  std::fprintf(stderr, "unknown step %s\n", step.c_str());
  return false;
}

int runServer(long count, int argc, char** argv) {
  PYLAPPDEF def = appDef("DEMOSERVER", 0);
  HPYL server = 0;
  if (!pylServerInitialize(&def, &server)) return fail("server initialise"), 1;
  std::printf("ready\n");
  std::fflush(stdout);
  for (int a = 0; a < argc; ++a)
    if (!serverStep(server, argv[a])) return 1;
  const auto start = std::chrono::steady_clock::now();
  long served = 0;
  while ((count == 0 || served < count) && !stopping) {
    if (pastDeadline(start)) return fail("serving in time"), 1;
    std::string data;
    HTHEME theme = 0;
    if (!getRequest(server, data, theme)) {
      if (lastReturnCode() == PYLRC_NO_MSG_AVAILABLE || brokerDown()) continue;
      return fail("get request"), 1;
    }
    if (!putResponse(server, data, theme)) {
      if (!brokerDown()) return fail("put response"), 1;
      rollback(server);
      continue;
    }
    if (!commit(server)) {
      // A client killed while its request was served took its reply queue:
      // the unit is committed and the broker says the response found none.
      if (lastReturnCode() == PYLRC_Q_DELETED) {
        std::printf("client gone: %s\n", lastErrorText().c_str());
        std::fflush(stdout);
        continue;
      }
      if (!brokerDown()) return fail("server commit"), 1;
      continue;
    }
    ++served;
  }
  if (!pylTerminate(&server)) return fail("server terminate"), 1;
  std::printf("served %ld down %d\n", served, down);
  return 0;
}

// Puts the request to the sample service; its data must outlive the call.
bool putRequest(HPYL client, PYLMSG& request, HTHEME& theme) {
  PYLSERVICE service{};
  service.Signature = PYLSERVICE_SIGNATURE;
  service.Version = 1;
  std::strcpy(service.ServiceName, "DEMOSERVICE");
  return pylPutRequest(client, &service, &request, nullptr, nullptr, &theme) != 0;
}

// Puts one request for each setting, its data the setting, and commits each.
int runPutFields(const char* element, int count, char** settings) {
  PYLAPPDEF def = appDef(element, 0);
  HPYL client = 0;
  if (!pylClientInitialize(&def, &client)) return fail("client initialise"), 1;
  for (int i = 0; i < count; ++i) {
    const std::string setting = settings[i];
    PYLMSG request = message();
    if (!pyl_test::fieldMessage(request, setting)) return 1;
    HTHEME theme = 0;
    if (!putRequest(client, request, theme) || !commit(client)) return fail("put " + setting), 1;
  }
  return pylTerminate(&client) ? 0 : (fail("client terminate"), 1);
}

// Sends one request and waits for its response; a request whose commit
// failed is sent again.
bool exchange(HPYL client, const std::string& data) {
  const auto start = std::chrono::steady_clock::now();
  HTHEME theme = 0;
  for (;;) {
    if (pastDeadline(start)) return fail("request " + data + " in time");
    PYLMSG request = message();
    setData(request, data);
    theme = 0;
    if (!putRequest(client, request, theme)) {
      if (brokerDown()) continue;
      return fail("put request " + data);
    }
    if (commit(client)) break;
    if (!brokerDown()) return fail("commit of request " + data);
  }
  for (;;) {
    if (pastDeadline(start)) return fail("response to " + data + " in time");
    PYLMSG response = message();
    PYLGETOPT options =
        getOptions(anyTheme ? PYLGOPT_ANYTHEME : PYLGOPT_USETHEME | PYLGOPT_RETAINTHEME);
    // On any theme the response comes with a theme of its own.
    HTHEME responseTheme = 0;
    if (!pylGetResponse(client, &response, &options, nullptr, anyTheme ? &responseTheme : &theme)) {
      if (lastReturnCode() == PYLRC_NO_MSG_AVAILABLE || brokerDown()) continue;
      return fail("get response " + data);
    }
    if (responseTheme) {
      PYLHANDLE closing = responseTheme;
      pylCloseHandle(client, &closing);
    }
    const std::string answer = takeData(client, response);
    if (answer != "echo:" + data) {
      std::fprintf(stderr, "response [%s] to [%s]\n", answer.c_str(), data.c_str());
      return false;
    }
    if (rollbackEnd) {
      rollback(client);
      break;
    }
    if (!commit(client) && !brokerDown()) return fail("commit of the response to " + data);
    break;
  }
  PYLHANDLE closing = theme;
  return pylCloseHandle(client, &closing) || fail("close theme");
}

int runClient(const char* element, long count, bool exclusive) {
  PYLAPPDEF def = appDef(element, exclusive ? PYLAPPOPT_EXCLUSIVE : 0);
  HPYL client = 0;
  if (!pylClientInitialize(&def, &client)) return fail("client initialise"), 1;
  for (long i = 0; i < count; ++i) {
    if (!exchange(client,
                  std::string(element) + "-" + std::to_string(getpid()) + "-" + std::to_string(i)))
      return 1;
    std::printf("answered %ld\n", i + 1);
    std::fflush(stdout);
  }
  if (!pylTerminate(&client)) return fail("client terminate"), 1;
  std::printf("%s received %ld down %d\n", element, count, down);
  return 0;
}

int runSelectShared() {
  PYLAPPDEF def = appDef("DEMOSERVER", 0);
  HPYL server = 0;
  if (!pylServerInitialize(&def, &server)) return fail("server initialise"), 1;
  std::string data;
  HTHEME theme = 0;
  if (getRequest(server, data, theme, PYLGOPT_CORRELID))
    return fail("a selection on the shared request queue was served"), 1;
  std::printf("refused %u: %s\n", lastReturnCode(), lastErrorText().c_str());
  if (lastReturnCode() != kCorrelIdNotSupported) return fail("select-shared"), 1;
  return pylTerminate(&server) ? 0 : (fail("server terminate"), 1);
}

void onStop(int) { stopping = 1; }

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  signal(SIGTERM, onStop);
  if (argc == 2 && std::strcmp(argv[1], "select-shared") == 0) return runSelectShared();
  if (argc >= 3 && std::strcmp(argv[1], "put-fields") == 0)
    return runPutFields(argv[2], argc - 3, argv + 3);
  const bool isClient = argc >= 4 && std::strcmp(argv[1], "client") == 0;
  const bool isServer = argc >= 3 && std::strcmp(argv[1], "server") == 0;
  if (!isClient && !isServer) {
    std::fprintf(stderr,
                 "usage: broker_peer client <element> <count> [persistent] [exclusive] "
                 "[retry] [anytheme] [rollback-end] | server <count> [persistent] [retry] [notify] "
                 "[step...]\n");
    return 2;
  }
  int first = isClient ? 4 : 3;
  bool exclusive = false;
  for (; first < argc; ++first) {
    const std::string word = argv[first];
    if (word == "persistent")
      persistent = true;
    else if (word == "retry")
      retrying = true;
    else if (word == "exclusive")
      exclusive = true;
    else if (word == "anytheme")
      anyTheme = true;
    else if (word == "notify")
      notifying = true;
    else if (word == "rollback-end")
      rollbackEnd = true;
    else
      break;
  }
  if (isClient) return runClient(argv[2], std::atol(argv[3]), exclusive);
  return runServer(std::atol(argv[2]), argc - first, argv + first);
}
