// A user's own messaging program over the installed object API, built with
// the flags pkg-config gives for pylo alone. Run without arguments it is the
// client: it starts itself again as the business element ("serve") and
// talks to it across the embedded queue manager: binary data with NUL bytes
// and bytes above 0x7F answered on its theme, a datagram, a put rolled
// back, a get rolled back, an exception message, a storage queue. Each request's first byte tells
// the element what to do with it.
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "pylo/pylo.h"
#include "user_peer.h"

namespace {

using user::allBytes;
using user::check;
using user::Peer;

template <class Session>
std::string errorOf(Session& session) {
  const char* text = session.error().errorText(Vela::Primary, Vela::Full);
  return text ? text : "(no error)";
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
    // An exception message carries no main trailer: it is read as native.
    options.allowNative(true);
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
    if (what == 'I') {  // an exception message: what interpretMessage finds in it
      VelaMessageInfo info;
      const bool read = element.interpretMessage(info, *request);
      const VelaExceptionInfo exception = info.getException();
      unsigned long length = 0;
      const void* user = exception.getUserData(length);
      std::printf("exception %d %d user %d [%s] stamp %d\n", read, info.hasException(),
                  exception.hasUserData(),
                  user ? std::string(static_cast<const char*>(user), length).c_str() : "",
                  exception.hasTimestamp());
      std::fflush(stdout);
      element.commitLocal();
      continue;
    }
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

  // A body larger than any first buffer of the get.
  std::string large(1 << 20, '\0');
  for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 13);
  large[0] = 'R';
  VelaClientRequest big("OmService");
  put(client, large, false, true, &big);
  if (auto response = answerTo(client, big))
    check(dataOf(*response) == large, "the large answer differs");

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

  // An exception message put to the element's service, read there.
  VelaExceptionMessage exception;
  exception.setMsgBuffer("I\0\x80", 3);
  exception.setUserBuffer("user data", 9);
  exception.setElements(31);
  exception.setCallType(static_cast<Vela::CallType>(501));
  exception.setReturnCode(Vela::Primary, 5);
  VelaExceptionOptions toService;
  toService.setServiceName("OmService");
  check(client.putException(exception, toService) && client.commitLocal(),
        "putException: " + errorOf(client));
  check(peer.waitFor("exception 1 1 user 1 [user data] stamp 1"),
        "the element read the exception message as: " + peer.seen);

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

  // Refusals come with the error of the session; a get that finds nothing
  // gives null and no error.
  VelaClientRequest unknown("NoSuchService", "x", 1);
  check(!client.put(unknown) && client.error().anyError() &&
            client.error().returnCode(Vela::Primary) != 0 &&
            errorOf(client).find("PYLRC_") != std::string::npos,
        "a put to an unknown service: " + errorOf(client));
  client.resetError();
  check(!client.error().anyError(), "resetError left an error");
  VelaGetOptions quick;
  quick.setWaitInterval(100);
  std::unique_ptr<VelaClientResponse> nothing(client.get(quick));
  check(!nothing && !client.error().anyError(), "a get of nothing: " + errorOf(client));

  put(client, "Q", true, true);
  const int status = peer.finish();
  check(WIFEXITED(status) && WEXITSTATUS(status) == 0,
        "the element ended with " + std::to_string(status) + ": " + peer.seen);
  check(client.disconnect(), "disconnect: " + errorOf(client));
  if (user::failures) return 1;
  std::printf("pylo client done\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "serve") == 0) return serve();
  return run("/proc/self/exe");
}
