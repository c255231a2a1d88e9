// A client or a server of the messaging function API, run as its own
// process by the queue-manager tests:
//   qm_peer client <element> <count>    sends <count> requests, each answered
//   qm_peer client <element> <count> die-after-response
//                                       ... and SIGKILLs itself before the
//                                       commit of its first response
//   qm_peer client <element> <count> puts-first-die
//                                       puts <count> requests, then gets the
//                                       first response and SIGKILLs itself
//   qm_peer client <element> <count> puts-end
//                                       puts <count> requests and ends
//                                       normally, waiting for no response
//   qm_peer client <element> <count> rollback-end
//                                       puts <count> requests, gets the
//                                       first response, rolls the get back
//                                       and ends, the responses left
//   qm_peer server <count> [step...]    answers <count> requests; an answer
//                                       whose queue went (its client gone)
//                                       is counted, the request taken
//   qm_peer put-only <element> <data>  puts one request, commits, ends
//   qm_peer put-fields <element> <Field=value>...
//                                       puts one request for each argument,
//                                       its data the argument, the message
//                                       field (Expiry, Priority, Persistence)
//                                       set to the value, and commits each
//   qm_peer two-connections             one thread, two client connections:
//                                       put "first" on one, "second" on the
//                                       other, roll that back, put "third",
//                                       end both without a commit
// Server steps, done once before serving: "die-before-commit" (get, put the
// response, then SIGKILL itself), "rollback-first" (get, put, roll back),
// "small-buffer-first" (a get into 4 bytes must fail with 21), "no-wait"
// (a get without wait must find nothing at once), "rollback-then-check"
// (get, roll back, get again: the backout count is 1 and the priority a
// real one), "refuse-damaged" (a get must fail with 25, the message's
// trailers damaged), "take-damaged" (a get takes a message whose trailers
// are odd but readable, answers it if it can and commits),
// "serve-one-then-wait-for:PATH" (answer one request, then wait until PATH
// exists), "print-fields" (get one request, print its data and the fields
// it arrived with, commit).
// Exit status 0 when every step behaved.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>

#include "pyl/pyl.h"
#include "pyl_test/message_field_settings.h"

namespace {

constexpr int32_t kWaitMillis = 20000;

bool fail(const std::string& step) {
  PYLERROR error{};
  char text[512] = {};
  uint32_t size = sizeof text;
  pylGetLastError(&error);
  pylFormatError(&error.Main, VELA_ERROR_ERROR_FULL, text, &size);
  std::fprintf(stderr, "[%d] %s failed: %s\n", getpid(), step.c_str(), text);
  return false;
}

uint32_t lastReturnCode() {
  PYLERROR error{};
  pylGetLastError(&error);
  return error.Main.ReturnCode;
}

PYLAPPDEF appDef(const char* name) {
  PYLAPPDEF def{};
  def.Signature = PYLAPPDEF_SIGNATURE;
  def.Version = 3;
  std::snprintf(def.Name, sizeof def.Name, "%s", name);
  return def;
}

PYLMSG message() {
  PYLMSG m{};
  m.Signature = PYLMSG_SIGNATURE;
  m.Version = PYLMSG_VERSION_3;
  m.Priority = PYL_FROM_PROFILE;
  m.Persistence = 1;
  m.Format = PYLFMT_BY_NAME;
  m.Feedback = PYL_FROM_PROFILE;
  m.Expiry = PYL_FROM_PROFILE;
  m.CodePage = PYL_FROM_PROFILE;
  m.Encoding = PYL_FROM_PROFILE;
  std::strcpy(m.FormatName, "ECHOFMT");
  return m;
}

void setData(PYLMSG& m, const std::string& data) {
  m.MsgLen = static_cast<int32_t>(data.size());
  m.MsgBuffer.BufLen = static_cast<uint32_t>(data.size());
  m.MsgBuffer.pBuffer = const_cast<char*>(data.data());
}

PYLGETOPT getOptions(uint32_t bits, int32_t wait) {
  PYLGETOPT options{};
  options.Signature = PYLGETOPT_SIGNATURE;
  options.Version = 3;
  options.ReceiveOptions = bits | (wait ? PYLGOPT_WAIT : 0);
  options.WaitLen = wait;
  return options;
}

PYLSYNC syncRecord() {
  PYLSYNC sync{};
  sync.Signature = PYLSYNC_SIGNATURE;
  sync.Version = 1;
  sync.Type = PYLSYNC_LOCAL;
  return sync;
}

std::string dataOf(const PYLMSG& m) {
  return std::string(static_cast<const char*>(m.MsgBuffer.pBuffer), m.MsgLen > 0 ? m.MsgLen : 0);
}

// Gets a request into a library buffer; its data goes to `data`.
bool getRequest(HPYL server, std::string& data, HTHEME& theme) {
  PYLMSG request = message();
  PYLGETOPT options = getOptions(PYLGOPT_AUTOALLOC, kWaitMillis);
  if (!pylGetRequest(server, &request, &options, nullptr, &theme)) return fail("get request");
  data = dataOf(request);
  pylFreeBuffer(server, &request.MsgBuffer);
  pylFreeBuffer(server, &request.TagBuffer);
  return true;
}

bool putResponse(HPYL server, const std::string& request, HTHEME& theme) {
  const std::string answer = "echo:" + request;
  PYLMSG response = message();
  setData(response, answer);
  return pylPutResponse(server, &response, nullptr, nullptr, &theme) || fail("put response");
}

// Whether the last call's answer found its queue gone.
bool answerFoundNoQueue() {
  PYLERROR error{};
  pylGetLastError(&error);
  return error.Main.ReturnCode == PYLRC_Q_DELETED ||
         ((error.Status & PYLERRSTAT_SUB) && error.Sub.ReturnCode == PYLRC_Q_DELETED);
}

bool waitForFile(const std::string& path) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!std::filesystem::exists(path)) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

bool serverStep(HPYL server, const std::string& step) {
  PYLSYNC sync = syncRecord();
  std::string data;
  HTHEME theme = 0;
  if (const std::string wait = "serve-one-then-wait-for:"; step.rfind(wait, 0) == 0) {
    if (!getRequest(server, data, theme) || !putResponse(server, data, theme)) return false;
    if (!pylCommit(server, &sync)) return fail("commit of the first");
    return waitForFile(step.substr(wait.size())) || fail("wait for " + step.substr(wait.size()));
  }
  if (step == "no-wait") {
    PYLMSG request = message();
    PYLGETOPT options = getOptions(PYLGOPT_AUTOALLOC, 0);
    if (pylGetRequest(server, &request, &options, nullptr, &theme))
      return fail("no-wait get found a message");
    return lastReturnCode() == PYLRC_NO_MSG_AVAILABLE || fail("no-wait get");
  }
  if (step == "refuse-damaged") {
    PYLMSG request = message();
    PYLGETOPT options = getOptions(PYLGOPT_AUTOALLOC, kWaitMillis);
    if (pylGetRequest(server, &request, &options, nullptr, &theme)) {
      std::fprintf(stderr, "damaged message taken: %d bytes\n", request.MsgLen);
      return false;
    }
    std::printf("refused with %u\n", lastReturnCode());
    return lastReturnCode() == PYLRC_INVALID_TRAILER || fail("damaged get");
  }
  if (step == "take-damaged") {
    // Taken as it reads; its answer may fail, but the unit ends with it
    // taken either way.
    if (!getRequest(server, data, theme)) return false;
    const std::string answer = "answer";
    PYLMSG response = message();
    setData(response, answer);
    if (!pylPutResponse(server, &response, nullptr, nullptr, &theme))
      std::printf("answer refused with %u\n", lastReturnCode());
    return pylCommit(server, &sync) || fail("commit of the damaged one");
  }
  if (step == "print-fields") {
    PYLMSG request = message();
    PYLGETOPT options = getOptions(PYLGOPT_AUTOALLOC, kWaitMillis);
    if (!pylGetRequest(server, &request, &options, nullptr, &theme)) return fail("fields get");
    pyl_test::printArrivedFields(dataOf(request), request);
    pylFreeBuffer(server, &request.MsgBuffer);
    pylFreeBuffer(server, &request.TagBuffer);
    return pylCommit(server, &sync) || fail("commit of the fields get");
  }
  if (step == "small-buffer-first") {
    char small[4];
    PYLMSG request = message();
    request.MsgBuffer.BufLen = sizeof small;
    request.MsgBuffer.pBuffer = small;
    PYLGETOPT options = getOptions(0, kWaitMillis);
    if (pylGetRequest(server, &request, &options, nullptr, &theme))
      return fail("small get succeeded");
    if (lastReturnCode() != 21) return fail("small get");
    if (request.MsgLen <= 4) return fail("small get length");
    return true;
  }
  if (step == "rollback-then-check") {
    if (!getRequest(server, data, theme) || !pylRollback(server, &sync)) return fail("first get");
    PYLMSG again = message();
    PYLGETOPT options = getOptions(PYLGOPT_AUTOALLOC, kWaitMillis);
    if (!pylGetRequest(server, &again, &options, nullptr, &theme)) return fail("second get");
    data = dataOf(again);
    pylFreeBuffer(server, &again.MsgBuffer);
    pylFreeBuffer(server, &again.TagBuffer);
    if (again.BackoutCount != 1 || again.Priority < 0 || again.Priority > 9) {
      std::fprintf(stderr, "backout count %d, priority %d\n", again.BackoutCount, again.Priority);
      return false;
    }
    return putResponse(server, data, theme) && (pylCommit(server, &sync) || fail("commit"));
  }
  if (!getRequest(server, data, theme) || !putResponse(server, data, theme)) return false;
  if (step == "die-before-commit") {
    std::printf("got %s\n", data.c_str());
    std::fflush(stdout);
    kill(getpid(), SIGKILL);
  }
  if (step == "rollback-first") return pylRollback(server, &sync) || fail("rollback");
  std::fprintf(stderr, "unknown step %s\n", step.c_str());
  return false;
}

int runServer(int count, char** steps, int stepCount) {
  PYLAPPDEF def = appDef("QMSERVER");
  HPYL server = 0;
  if (!pylServerInitialize(&def, &server)) return fail("server initialise"), 1;
  for (int s = 0; s < stepCount; ++s)
    if (!serverStep(server, steps[s])) return 1;
  PYLSYNC sync = syncRecord();
  int gone = 0;
  for (int served = 0; served < count; ++served) {
    std::string data;
    HTHEME theme = 0;
    if (!getRequest(server, data, theme)) return 1;
    const std::string answer = "echo:" + data;
    PYLMSG response = message();
    setData(response, answer);
    if (!pylPutResponse(server, &response, nullptr, nullptr, &theme)) {
      if (!answerFoundNoQueue()) return fail("put response"), 1;
      ++gone;
    }
    if (!pylCommit(server, &sync)) return fail("server commit"), 1;
  }
  if (!pylTerminate(&server)) return fail("server terminate"), 1;
  std::printf("served %d\n", count);
  if (gone) std::printf("client gone %d\n", gone);
  return 0;
}

// Puts the request to the echo service; its data must outlive the call.
bool putMessage(HPYL client, PYLMSG& request, HTHEME& theme) {
  PYLSERVICE service{};
  service.Signature = PYLSERVICE_SIGNATURE;
  service.Version = 1;
  std::strcpy(service.ServiceName, "ECHO");
  return pylPutRequest(client, &service, &request, nullptr, nullptr, &theme) ||
         fail("put " + dataOf(request));
}

bool putRequest(HPYL client, const std::string& data, HTHEME& theme) {
  PYLMSG request = message();
  setData(request, data);
  return putMessage(client, request, theme);
}

int runTwoConnections() {
  PYLAPPDEF first = appDef("QMCLIENT1");
  PYLAPPDEF second = appDef("QMCLIENT2");
  HPYL one = 0;
  HPYL two = 0;
  if (!pylClientInitialize(&first, &one) || !pylClientInitialize(&second, &two))
    return fail("initialise"), 1;
  PYLSYNC sync = syncRecord();
  HTHEME themes[3] = {};
  if (!putRequest(one, "first", themes[0]) || !putRequest(two, "second", themes[1])) return 1;
  if (!pylRollback(two, &sync)) return fail("rollback of the second"), 1;
  if (!putRequest(two, "third", themes[2])) return 1;
  if (!pylTerminate(&one) || !pylTerminate(&two)) return fail("terminate"), 1;
  std::printf("ended both\n");
  return 0;
}

enum class AfterPuts { End, Die, RollbackEnd };

// Puts `count` requests, then ends at once, or gets the first one's answer
// and dies, or rolls that get back and ends.
int runClientPutsFirst(const char* element, int count, AfterPuts after) {
  PYLAPPDEF def = appDef(element);
  HPYL client = 0;
  if (!pylClientInitialize(&def, &client)) return fail("client initialise"), 1;
  PYLSYNC sync = syncRecord();
  HTHEME first = 0;
  for (int i = 0; i < count; ++i) {
    HTHEME theme = 0;
    if (!putRequest(client, std::string(element) + "-" + std::to_string(i), theme) ||
        !pylCommit(client, &sync))
      return fail("put request"), 1;
    if (i == 0) first = theme;
  }
  if (after == AfterPuts::End) {
    if (!pylTerminate(&client)) return fail("client terminate"), 1;
    std::printf("put %d\n", count);
    return 0;
  }
  PYLMSG response = message();
  PYLGETOPT options =
      getOptions(PYLGOPT_USETHEME | PYLGOPT_RETAINTHEME | PYLGOPT_AUTOALLOC, kWaitMillis);
  if (!pylGetResponse(client, &response, &options, nullptr, &first))
    return fail("get the first response"), 1;
  std::printf("got %s\n", dataOf(response).c_str());
  std::fflush(stdout);
  if (after == AfterPuts::Die) {
    kill(getpid(), SIGKILL);
    return 1;
  }
  pylFreeBuffer(client, &response.MsgBuffer);
  pylFreeBuffer(client, &response.TagBuffer);
  if (!pylRollback(client, &sync)) return fail("client rollback"), 1;
  if (!pylTerminate(&client)) return fail("client terminate"), 1;
  std::printf("rolled back\n");
  return 0;
}

int runClient(const char* element, int count, bool dieAfterResponse) {
  PYLAPPDEF def = appDef(element);
  HPYL client = 0;
  if (!pylClientInitialize(&def, &client)) return fail("client initialise"), 1;
  PYLSYNC sync = syncRecord();
  for (int i = 0; i < count; ++i) {
    PYLSERVICE service{};
    service.Signature = PYLSERVICE_SIGNATURE;
    service.Version = 1;
    std::strcpy(service.ServiceName, "ECHO");
    const std::string data = std::string(element) + "-" + std::to_string(i);
    PYLMSG request = message();
    setData(request, data);
    HTHEME theme = 0;
    if (!pylPutRequest(client, &service, &request, nullptr, nullptr, &theme))
      return fail("put request"), 1;
    if (!pylCommit(client, &sync)) return fail("client commit"), 1;
    PYLMSG response = message();
    PYLGETOPT options =
        getOptions(PYLGOPT_USETHEME | PYLGOPT_RETAINTHEME | PYLGOPT_AUTOALLOC, kWaitMillis);
    if (!pylGetResponse(client, &response, &options, nullptr, &theme))
      return fail("get response " + data), 1;
    const std::string answer = dataOf(response);
    pylFreeBuffer(client, &response.MsgBuffer);
    pylFreeBuffer(client, &response.TagBuffer);
    if (dieAfterResponse) {
      std::printf("got %s\n", answer.c_str());
      std::fflush(stdout);
      kill(getpid(), SIGKILL);
    }
    if (answer != "echo:" + data) {
      std::fprintf(stderr, "%s: response [%s] to [%s]\n", element, answer.c_str(), data.c_str());
      return 1;
    }
    if (!pylCommit(client, &sync)) return fail("client commit of the get"), 1;
    PYLHANDLE closing = theme;
    if (!pylCloseHandle(client, &closing)) return fail("close theme"), 1;
  }
  if (!pylTerminate(&client)) return fail("client terminate"), 1;
  std::printf("%s received %d\n", element, count);
  return 0;
}

// Puts one request and commits it, waiting for no response.
int runPutOnly(const char* element, const std::string& data) {
  PYLAPPDEF def = appDef(element);
  HPYL client = 0;
  if (!pylClientInitialize(&def, &client)) return fail("client initialise"), 1;
  PYLSYNC sync = syncRecord();
  HTHEME theme = 0;
  if (!putRequest(client, data, theme) || !pylCommit(client, &sync)) return fail("put only"), 1;
  if (!pylTerminate(&client)) return fail("client terminate"), 1;
  std::printf("put %s\n", data.c_str());
  return 0;
}

int runPutFields(const char* element, char** settings, int count) {
  PYLAPPDEF def = appDef(element);
  HPYL client = 0;
  if (!pylClientInitialize(&def, &client)) return fail("client initialise"), 1;
  PYLSYNC sync = syncRecord();
  for (int i = 0; i < count; ++i) {
    const std::string setting = settings[i];
    PYLMSG request = message();
    if (!pyl_test::fieldMessage(request, setting)) return 1;
    HTHEME theme = 0;
    if (!putMessage(client, request, theme)) return 1;
    if (!pylCommit(client, &sync)) return fail("commit of " + setting), 1;
  }
  if (!pylTerminate(&client)) return fail("client terminate"), 1;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "client") == 0) {
    const std::pair<const char*, AfterPuts> endings[] = {{"puts-end", AfterPuts::End},
                                                         {"puts-first-die", AfterPuts::Die},
                                                         {"rollback-end", AfterPuts::RollbackEnd}};
    for (const auto& [name, after] : endings)
      if (std::strcmp(argv[4], name) == 0)
        return runClientPutsFirst(argv[2], std::atoi(argv[3]), after);
  }
  if (argc >= 4 && std::strcmp(argv[1], "client") == 0)
    return runClient(argv[2], std::atoi(argv[3]),
                     argc >= 5 && std::strcmp(argv[4], "die-after-response") == 0);
  if (argc == 4 && std::strcmp(argv[1], "put-only") == 0) return runPutOnly(argv[2], argv[3]);
  if (argc >= 3 && std::strcmp(argv[1], "put-fields") == 0)
    return runPutFields(argv[2], argv + 3, argc - 3);
  if (argc == 2 && std::strcmp(argv[1], "two-connections") == 0) return runTwoConnections();
  if (argc >= 3 && std::strcmp(argv[1], "server") == 0)
    return runServer(std::atoi(argv[2]), argv + 3, argc - 3);
  std::fprintf(stderr, "usage: qm_peer client <element> <count> | server <count> [step...]\n");
  return 2;
}
