// A user's own messaging program over the installed object API, built with
// the flags pkg-config gives for pylo alone. Run without arguments it is the
// client: it starts itself again as the business element ("serve") and
// talks to it across the embedded queue manager: binary data with NUL bytes
// and bytes above 0x7F answered by correlation, a datagram, a put rolled
// back, a get rolled back, a storage queue. Each request's first byte tells
// the element what to do with it.
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "pylo/pylo.h"

extern char** environ;

namespace {

int failures = 0;

void check(bool ok, const std::string& what) {
  if (ok) return;
  ++failures;
  std::printf("FAILED: %s\n", what.c_str());
  std::fflush(stdout);
}

template <class Session>
std::string errorOf(Session& session) {
  const char* text = session.error().errorText(Vela::Primary, Vela::Full);
  return text ? text : "(no error)";
}

std::string allBytes(char lead) {
  std::string bytes(1, lead);
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  return bytes + std::string(3, '\0');
}

template <class Message>
std::string dataOf(const Message& message) {
  return std::string(static_cast<const char*>(message.msgBuffer()),
                     static_cast<size_t>(message.msgDataLength()));
}

int serve() {
  VelaBusinessElement element("OmServer");
  if (!element.isConnected()) {
    std::printf("connect failed: %s\n", errorOf(element).c_str());
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  for (;;) {
    VelaGetOptions options;
    options.setWaitInterval(60000);
    std::unique_ptr<VelaBeRequest> request(element.get(options));
    if (!request) {
      std::printf("get failed: %s\n", errorOf(element).c_str());
      return 1;
    }
    const std::string body = dataOf(*request);
    const char what = body.empty() ? '?' : body[0];
    std::printf("got %c %zu backout %d\n", what, body.size(), request->backoutCount());
    std::fflush(stdout);
    if (what == 'Q') break;
    if (what == 'D') {
      element.commitLocal();
      continue;
    }
    if (what == 'B' && request->backoutCount() == 0) {
      if (!element.rollbackLocal()) std::printf("rollback failed: %s\n", errorOf(element).c_str());
      continue;
    }
    VelaBeResponse response(request.get());
    response.setFormatName("OMREQ");
    response.setPersistence(Vela::NotPersistent);
    response.setMsgBuffer(body.data(), static_cast<int>(body.size()));
    if (!element.put(response)) {
      std::printf("put failed: %s\n", errorOf(element).c_str());
      return 1;
    }
    element.commitLocal();
  }
  element.commitLocal();
  element.disconnect();
  std::printf("served\n");
  return 0;
}

struct Peer {
  pid_t pid = -1;
  int out = -1;
  std::string seen;

  bool start(const char* self) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    char* argv[] = {const_cast<char*>(self), const_cast<char*>("serve"), nullptr};
    const int rc = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    out = fds[0];
    return rc == 0;
  }
  // Reads the element's output until it holds text (bounded).
  bool waitFor(const std::string& text) {
    for (int rounds = 0; rounds < 1200 && seen.find(text) == std::string::npos; ++rounds) {
      pollfd p{out, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char buffer[512];
      const ssize_t n = read(out, buffer, sizeof buffer);
      if (n <= 0) break;
      seen.append(buffer, static_cast<size_t>(n));
    }
    return seen.find(text) != std::string::npos;
  }
  int finish() {
    int status = 0;
    waitFor("served");
    if (waitpid(pid, &status, 0) != pid) return -1;
    close(out);
    return status;
  }
};

bool put(VelaClient& client, const std::string& body, bool datagram, bool commit,
         VelaClientRequest* kept = nullptr) {
  VelaClientRequest request("OmService", body.data(), static_cast<int>(body.size()));
  request.setFormatName("OMREQ");
  request.setPersistence(Vela::NotPersistent);
  request.setDatagram(datagram);
  const bool ok = client.put(request) && (!commit || client.commitLocal());
  check(ok, "put: " + errorOf(client));
  if (kept) *kept = request;
  return ok;
}

// The answer to request: a core get selects by the theme, which the put
// wrote back into the request with its ids.
std::unique_ptr<VelaClientResponse> answerTo(VelaClient& client, const VelaClientRequest& request) {
  VelaGetOptions options;
  options.setWaitInterval(30000);
  options.setTheme(request.theme());
  options.setUseTheme(true);
  std::unique_ptr<VelaClientResponse> response(client.get(options));
  check(response != nullptr, "no answer: " + errorOf(client));
  client.commitLocal();
  return response;
}

int run(const char* self) {
  Peer peer;
  if (!peer.start(self) || !peer.waitFor("ready")) {
    std::printf("the element did not start: %s\n", peer.seen.c_str());
    return 1;
  }
  VelaClient client("OmClient");
  check(client.isConnected(), "connect: " + errorOf(client));

  const std::string bytes = allBytes('R');
  VelaClientRequest binary("OmService");
  put(client, bytes, false, true, &binary);
  if (auto response = answerTo(client, binary)) {
    check(dataOf(*response) == bytes, "the binary answer differs");
    check(response->correlId() == binary.correlId(), "the answer's correlation id differs");
    check(response->msgType() == Vela::MsgResponse,
          "msgType " + std::to_string(response->msgType()));
    const VelaTimestamp stamp = response->timestamp();
    check(stamp.seconds() > 1700000000u && stamp.milliseconds() < 1000u, "timestamp");
  }

  // A put rolled back never arrives; a get rolled back comes again.
  put(client, allBytes('X'), false, false);
  check(client.rollbackLocal(), "rollback: " + errorOf(client));
  put(client, std::string("D\0d", 3), true, true);
  check(peer.waitFor("got D 3"), "the datagram did not arrive: " + peer.seen);
  VelaClientRequest twice("OmService");
  put(client, std::string("B\x80\0", 3), false, true, &twice);
  answerTo(client, twice);
  check(peer.waitFor("got B 3 backout 1"), "the rolled-back get did not come again: " + peer.seen);
  check(peer.seen.find("got X") == std::string::npos, "a rolled-back put was delivered");

  {
    VelaStorageQueue queue(client, "OM.OUTSIDE.PYLO");
    check(queue.isOpen(), "storage open: " + errorOf(client));
    const std::string stored = allBytes('S');
    VelaStorable storable(stored.data(), static_cast<int>(stored.size()));
    check(queue.store(storable), "store: " + errorOf(client));
    client.commitLocal();
    VelaRetrieveOptions options;
    options.setWaitInterval(5000);
    std::unique_ptr<VelaStorable> back(queue.retrieve(options));
    check(back && dataOf(*back) == stored, "the stored bytes differ: " + errorOf(client));
    client.commitLocal();
  }

  put(client, "Q", true, true);
  const int status = peer.finish();
  check(WIFEXITED(status) && WEXITSTATUS(status) == 0,
        "the element ended with " + std::to_string(status) + ": " + peer.seen);
  check(client.disconnect(), "disconnect: " + errorOf(client));
  if (failures) return 1;
  std::printf("pylo client done\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "serve") == 0) return serve();
  return run("/proc/self/exe");
}
